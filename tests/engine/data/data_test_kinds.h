#pragma once
// Small component and asset kinds for the authored-data tests, registered
// under "Test..." names by RegisterDataTestKinds().
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace data_test {

class Wheel : public engine::Component {
public:
    float radius = 1;
    void Reflect(engine::Fields& f) override { f("radius", radius); }
};

class Palette : public engine::Asset {
public:
    engine::Color main;
    std::vector<std::string> names;
    const Palette* fallback = nullptr;  // lets two palettes point at each other
    void Reflect(engine::Fields& f) override { f("main", main)("names", names)("fallback", fallback); }
};

class Tuning : public engine::Asset {
public:
    float grip = 0.5f;
    engine::Ref<engine::SceneObject> prefab;  // {"template": ...}
    void Reflect(engine::Fields& f) override { f("grip", grip)("prefab", prefab); }
};

// Pages read only when first followed.
class Album : public engine::Asset {
public:
    std::vector<engine::AssetLink<Palette>> pages;
    void Reflect(engine::Fields& f) override { f("pages", pages); }
};

struct Link {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<Wheel> wheel;
    void Reflect(engine::Fields& f) { f("object", object)("wheel", wheel); }
};

enum class Drive { Front, Rear, All };

// One reference of each shape the loaders and the cloner re-point.
class Car : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Wheel> ownWheel;
    engine::Ref<Wheel> secondWheel;
    engine::Ref<engine::SceneObject> outside;
    std::vector<engine::Ref<Wheel>> wheels;
    Link link;
    std::vector<Link> links;
    const Palette* palette = nullptr;
    Drive drive = Drive::Front;
    std::string label;

    // What the references showed when OnCreated ran.
    bool sawBody = false;
    float sawWheelRadius = -1;

    void Reflect(engine::Fields& f) override {
        f("body", body)("anchor", anchor)("ownWheel", ownWheel)("secondWheel", secondWheel)("outside", outside);
        f("wheels", wheels)("link", link)("links", links)("palette", palette)("drive", drive)("label", label);
    }

protected:
    void OnCreated() override {
        sawBody = static_cast<bool>(body);
        sawWheelRadius = secondWheel ? secondWheel->radius : -1;
    }
};

// Notes its hooks ("Name.created") in a journal shared by all instances, so
// copies made by the loaders report too.
class Noter : public engine::Component {
public:
    static inline std::vector<std::string>* journal = nullptr;

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(object().name() + "." + hook);
    }
};

void RegisterDataTestKinds();

}  // namespace data_test

template <>
struct engine::EnumNames<data_test::Drive> {
    static constexpr std::pair<data_test::Drive, const char*> values[] = {
        {data_test::Drive::Front, "Front"}, {data_test::Drive::Rear, "Rear"}, {data_test::Drive::All, "All"}};
};

namespace data_test {
inline void RegisterDataTestKinds() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<Wheel>("TestWheel");
    r.AddComponent<Car>("TestCar");
    r.AddComponent<Noter>("TestNoter");
    r.AddAsset<Palette>("TestPalette");
    r.AddAsset<Tuning>("TestTuning");
    r.AddAsset<Album>("TestAlbum");
}
}  // namespace data_test
