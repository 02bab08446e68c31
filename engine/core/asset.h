#pragma once
// Base of authored data assets (level database, part kinds, catalogues...).
// Assets are loaded once by name, shared by pointer and never written.
#include <string>

namespace engine {

class Fields;

class Asset {
public:
    virtual ~Asset() = default;
    virtual void Reflect(Fields& fields) {}
    // Name the asset was loaded under, e.g. "parts/wheel".
    const std::string& assetName() const { return assetName_; }
    void SetAssetName(std::string name) { assetName_ = std::move(name); }

private:
    std::string assetName_;
};

}  // namespace engine
