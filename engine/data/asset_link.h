#pragma once
// A field naming a data asset that is read only when first followed. Authored
// like a plain asset field ("levels/level_07"), and the file must exist when
// the owner is read, but its text is parsed on the first Get(): the level list
// names thirty files and a run usually plays one or two of them.
//
//     std::vector<engine::AssetLink<Level>> levels;   // f("levels", levels)
//     const Level* level = levels[k];                 // read here, once
//
// Following a broken link gives null, with the asset's problem logged as any
// load logs it. Code and tests may also hand it an asset directly.
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/asset.h"

namespace engine {

class Assets;

// The asset of that name and kind from assets (loaded now if it was not);
// null when missing, broken or of another kind, logged as Assets::Load logs.
const Asset* FollowAssetLink(Assets& assets, std::string_view name, std::type_index kind,
                             bool (*isKind)(const Asset*));

template <class T>
class AssetLink {
public:
    AssetLink() = default;
    AssetLink(const T* asset) : asset_(asset) {}  // NOLINT: an asset at hand is a followed link

    // Points at the named asset of assets, read on the first Get().
    void Link(Assets& assets, std::string_view name) {
        assets_ = &assets;
        name_.assign(name);
        asset_ = nullptr;
    }

    const T* Get() const {
        if (assets_) {
            Assets& from = *assets_;
            assets_ = nullptr;
            asset_ = static_cast<const T*>(FollowAssetLink(from, name_, typeid(T), [](const Asset* a) {
                return dynamic_cast<const T*>(a) != nullptr;
            }));
        }
        return asset_;
    }
    operator const T*() const { return Get(); }  // NOLINT: reads as the pointer it stands for
    const T* operator->() const { return Get(); }

    // True until the link is first followed.
    bool pending() const { return assets_ != nullptr; }

private:
    mutable Assets* assets_ = nullptr;  // set while the link is still to be followed
    std::string name_;
    mutable const T* asset_ = nullptr;
};

}  // namespace engine
