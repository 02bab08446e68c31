/*
 * Tests loading scenes, templates and loose objects from JSON into a world, and printing objects
 * back. Tests write small files through AssetDir, or use the project's own test data, load them,
 * and then look objects up by path to compare references, state and logged errors. The journal
 * filled by Noter shows which hooks ran and in what order. Broken parts are expected to cost as
 * little as possible: one component, one reference or one template entry, with an error naming
 * file and JSON path.
 */
#include <gtest/gtest.h>

#include "asset_dir.h"
#include "data_test_kinds.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/describe.h"
#include "engine/data/json_fields_internal.h"

namespace {

using namespace data_test;
using engine::LogLevel;
using engine::SceneObject;
using Journal = std::vector<std::string>;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataTestKinds();
        Noter::journal = &journal;
    }
    // The world is a fixture member and is destroyed after TearDown, so hooks fired while it goes
    // down find no journal.
    void TearDown() override { Noter::journal = nullptr; }

    // Returns null for a null object or an unknown path, so a failed lookup becomes a failed
    // comparison and not a crash inside the helper.
    SceneObject* Child(SceneObject* o, const char* path) {
        engine::Transform* t = o ? o->transform().Find(path) : nullptr;
        return t ? &t->object() : nullptr;
    }

    AssetDir dir;
    Journal journal;
    // Declared last and therefore destroyed first, while the asset directory still exists.
    engine::World world;
};

// Every reference form, one property of each kind, and hooks that inspect
// references in OnCreated.
constexpr const char* kGarageScene = R"({"scene": [
  {"name": "Garage", "components": [{"type": "TestNoter"}], "children": [{"name": "Spot"}]},
  {"name": "Car", "layer": 2, "tag": "Player", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2],
   "components": [
     {"type": "TestNoter"},
     {"type": "TestCar", "body": "Body", "anchor": "Spare", "ownWheel": ".", "secondWheel": "Body#1",
      "outside": "/Garage/Spot", "wheels": ["Body", "Body#1", null], "link": {"object": "/Car/Body", "wheel": "Body"},
      "palette": "warm", "drive": "Rear"},
     {"type": "TestWheel", "radius": 5, "enabled": false}
   ],
   "children": [
     {"name": "Body", "components": [
       {"type": "TestWheel", "radius": 2}, {"type": "TestWheel", "radius": 3},
       {"type": "TestCar", "body": "..", "anchor": "../Spare", "links": [{"object": ".", "wheel": ".#1"}]}
     ]},
     {"name": "Spare", "active": false}
   ]}
]})";

// Reference paths start at the object that holds the component: "." is that object, ".." its
// parent, and a leading slash starts at the scene's roots. "#1" picks a component by zero-based
// index, so "Body#1" is the wheel with radius 3. ownWheel names a wheel listed after the Car
// component itself, so references can only be resolved once the objects and components exist.
TEST_F(SceneTest, BuildsObjectsResolvesEveryReferenceFormAndAwakensRootsInFileOrder) {
    dir.Write("garage", kGarageScene);
    dir.Write("warm", R"({"asset": "TestPalette"})");
    engine::LogCapture log;
    ASSERT_TRUE(dir.assets().LoadScene("garage", world));
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    SceneObject* car = world.Find("Car");
    SceneObject* body = world.Find("Car/Body");
    SceneObject* spare = world.Find("Car/Spare");
    ASSERT_TRUE(car && body && spare);
    EXPECT_EQ(car->layer(), 2);
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_EQ(car->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle is recovered from a stored rotation, hence a tolerance instead of exact equality.
    EXPECT_NEAR(car->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(car->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_FALSE(spare->activeSelf());

    auto* c = car->GetComponent<Car>();
    auto wheels = body->GetComponents<Wheel>();
    ASSERT_TRUE(c);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(c->body.Get(), body);
    EXPECT_EQ(c->anchor.Get(), &spare->transform());
    EXPECT_EQ(c->ownWheel.Get(), car->GetComponent<Wheel>());
    EXPECT_FALSE(car->GetComponent<Wheel>()->enabled());
    EXPECT_EQ(c->secondWheel.Get(), wheels[1]);
    EXPECT_EQ(c->outside.Get(), world.Find("Garage/Spot"));
    ASSERT_EQ(c->wheels.size(), 3u);
    EXPECT_EQ(c->wheels[0].Get(), wheels[0]);
    EXPECT_EQ(c->wheels[1].Get(), wheels[1]);
    EXPECT_FALSE(c->wheels[2]);
    EXPECT_EQ(c->link.object.Get(), body);
    EXPECT_EQ(c->link.wheel.Get(), wheels[0]);
    // Compares pointers: loading the same name again must return the instance the scene already
    // refers to, not a second one.
    EXPECT_EQ(c->palette, dir.assets().Load<Palette>("warm"));
    EXPECT_EQ(c->drive, Drive::Rear);

    auto* inner = body->GetComponent<Car>();
    // This Car sits on Body, so its ".." leads to the outer car and "../Spare" to its sibling.
    EXPECT_EQ(inner->body.Get(), car);
    EXPECT_EQ(inner->anchor.Get(), &spare->transform());
    ASSERT_EQ(inner->links.size(), 1u);
    EXPECT_EQ(inner->links[0].wheel.Get(), wheels[1]);

    EXPECT_TRUE(c->sawBody);
    // Recorded in OnCreated, so 3 shows that the reference was resolved and the wheel's fields
    // were read before hooks ran.
    EXPECT_EQ(c->sawWheelRadius, 3);
    // Noter is attached to the two roots, and the first is both created and enabled before the
    // second begins.
    EXPECT_EQ(journal, (Journal{"Garage.created", "Garage.enabled", "Car.created", "Car.enabled"}));
}

TEST_F(SceneTest, BrokenComponentsAreLeftOutAndTheRestLoads) {
    dir.Write("s", R"({"scene": [
      {"name": "A", "components": [
        {"type": "Nope"},
        {"type": "TestWheel", "radius": "big"},
        {"type": "TestCar", "body": "Missing", "drive": "Sideways"},
        {"type": "TestWheel", "radius": 4}
      ]},
      {"name": "B", "components": [{"type": "TestWheel"}]}
    ]})");
    engine::LogCapture log;
    ASSERT_TRUE(dir.assets().LoadScene("s", world));
    // Exactly three errors: the TestCar is dropped for its bad drive value, so its equally
    // unresolvable body "Missing" is not reported as well.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[Assets] s.json: /scene/0/components/0/type: unknown component kind \"Nope\" (not attached)",
                  "[Assets] s.json: /scene/0/components/1/radius: expected a number, got \"big\" (TestWheel not "
                  "attached)",
                  "[Assets] s.json: /scene/0/components/2/drive: unknown Drive \"Sideways\" (expected one of Front, "
                  "Rear, All) (TestCar not attached)"}));
    SceneObject* a = world.Find("A");
    ASSERT_TRUE(a);
    // Of four listed components only the last is attached; its radius of 4 tells it from the
    // failed wheel before it.
    ASSERT_EQ(a->components().size(), 1u);
    EXPECT_EQ(a->GetComponent<Wheel>()->radius, 4);
    ASSERT_TRUE(world.Find("B"));
    EXPECT_TRUE(world.Find("B")->GetComponent<Wheel>());
}

// One reference that cannot be resolved. The value is raw JSON pasted into the text, so strings
// bring their own quotes, and the message is itself a pattern in which {0} stands for the asset
// directory.
struct DanglingCase {
    const char* name;
    const char* field;  // of TestCar on "Car", which has a child "Body" with one wheel
    const char* value;
    const char* message;
};

// Takes WithParamInterface because SceneTest already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class DanglingReference : public SceneTest, public ::testing::WithParamInterface<DanglingCase> {};

TEST_P(DanglingReference, IsOneErrorWithFileAndPathAndTheFieldStaysEmpty) {
    const DanglingCase& c = GetParam();
    // Only {0} and {1} are replaced; the other braces belong to the JSON and have to come through
    // unchanged.
    std::string text = engine::Format(
        R"({"name": "Car", "components": [{"type": "TestCar", "{0}": {1}}],
            "children": [{"name": "Body", "components": [{"type": "TestWheel"}]}]})",
        c.field, c.value);
    engine::LogCapture log;
    // The text is a single object, not an array, so error paths begin at /components/0 without a
    // list index. The last argument merely labels the messages.
    auto roots = dir.assets().LoadObjects(text, world, nullptr, "car.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* car = roots[0]->GetComponent<Car>();
    ASSERT_TRUE(car) << "the component stays; only the reference is refused";
    // These are the three fields the cases use, so whichever one was given must have stayed empty.
    EXPECT_FALSE(car->body || car->secondWheel || car->anchor);
    // The inner Format fills in the directory, the outer one the field and the finished message.
    // NoSuchChild gives: [Assets] car.json: /components/0/body: no object at "Wheel".
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{engine::Format("[Assets] car.json: /components/0/{0}: {1}", c.field,
                                                     engine::Format(c.message, dir.root()))});
}

// "Wheel" fails because a path names objects, not components. "../Other" climbs above the root.
// Body carries a single wheel, number 0, so "#1" is one past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanglingReference,
    ::testing::Values(DanglingCase{"NoSuchChild", "body", R"("Wheel")", R"(no object at "Wheel")"},
                      DanglingCase{"AboveTheRoot", "body", R"("../Other")", R"(no object at "../Other")"},
                      DanglingCase{"NoSuchRoot", "anchor", R"("/Garage")", R"(no object at "/Garage")"},
                      DanglingCase{"NoComponent", "secondWheel", R"(".")", R"(object "Car" has no TestWheel)"},
                      DanglingCase{"NoNthComponent", "secondWheel", R"("Body#1")",
                                   R"(object "Car/Body" has no TestWheel #1)"},
                      DanglingCase{"MissingTemplate", "body", R"({"template": "nowhere"})",
                                   "no template \"nowhere\" ({0}/nowhere.json not found)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, TemplatesLiveDormantAndEachSceneInstanceIsAFullCopy) {
    engine::Assets assets;  // the project's assets folder
    const SceneObject* coin = assets.Template("test/data/coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->world().dormant());
    // Asking twice must give the same object, so a template is built once and then shared.
    EXPECT_EQ(assets.Template("test/data/coin"), coin);
    EXPECT_TRUE(journal.empty()) << "no hook runs in the template world";
    EXPECT_EQ(coin->GetComponent<Car>()->outside.Get(), coin) << "a template may point at itself";
    // Child takes a non-const object; the cast serves a lookup and nothing is changed through it.
    EXPECT_EQ(coin->GetComponent<Car>()->body.Get(), Child(const_cast<SceneObject*>(coin), "Shine"));

    engine::LogCapture log;
    ASSERT_TRUE(assets.LoadScene("test/data/demo", world));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    SceneObject* a = world.Find("Level/Coin A");
    SceneObject* b = world.Find("Level/Coin B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Coin");
    // The two instances come from one template yet sit at different positions, so what the scene
    // sets on one must not reach the other.
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(2, 0, 0));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(Child(a, "Shine")->transform().localScale(), glm::vec3(0.5f));

    auto* car = a->GetComponent<Car>();
    EXPECT_EQ(car->body.Get(), Child(a, "Shine"));
    EXPECT_EQ(car->anchor.Get(), &Child(a, "Shine")->transform());
    EXPECT_EQ(car->outside.Get(), a) << "pointing into the template, so it follows the copy";
    EXPECT_TRUE(car->sawBody);
    EXPECT_EQ(car->sawWheelRadius, 7);

    auto* hud = world.Find("Hud")->GetComponent<Car>();
    // The Hud lies outside both instances and still refers to objects inside them, so its
    // references can be resolved only after the templates have been copied in.
    EXPECT_EQ(hud->body.Get(), Child(b, "Shine"));
    EXPECT_EQ(hud->secondWheel.Get(), Child(a, "Shine")->GetComponent<Wheel>());
    EXPECT_EQ(journal, (Journal{"Coin A.created", "Coin A.enabled"})) << "the inactive copy waits";
}

// While "loop" is being built, its second child asks for "loop" again. That entry alone is
// refused, at index 1, and the sibling "Fine" remains, which leaves a child count of 1 instead of
// endless nesting.
TEST_F(SceneTest, ATemplateThatIncludesItselfIsRefusedAtThatEntry) {
    dir.Write("loop", R"({"template": {"name": "Loop", "children": [{"name": "Fine"}, {"template": "loop"}]}})");
    engine::LogCapture log;
    const SceneObject* loop = dir.assets().Template("loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->transform().childCount(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "[Assets] loop.json: /template/children/1/template: template \"loop\" includes itself"});
}

// Unloading the old scene must wait until the new file has been found and parsed. Both failures
// return false and log one error each, with "/" as the path because the document as a whole is at
// fault.
TEST_F(SceneTest, AFileThatIsNotValidJsonLeavesTheWorldAsItWas) {
    SceneObject* old = world.CreateObject("Old");
    dir.Write("bad", R"({"scene": [)");
    engine::LogCapture log;
    EXPECT_FALSE(dir.assets().LoadScene("bad", world));
    EXPECT_FALSE(dir.assets().LoadScene("absent", world));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Assets] bad.json: /: invalid JSON: "));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Assets] absent.json: /: file not found"));
    EXPECT_TRUE(old->IsAlive());
}

TEST_F(SceneTest, LoadingASceneReplacesTheOldOneButKeepsPersistentRoots) {
    // Held as Ref, not as raw pointers, because the load destroys one of them and a Ref then tests
    // as empty.
    engine::Ref<SceneObject> old = world.CreateObject("Old");
    engine::Ref<SceneObject> kept = world.CreateObject("Kept");
    world.KeepAcrossScenes(kept.Get());
    dir.Write("next", R"({"scene": [{"name": "New"}]})");
    ASSERT_TRUE(dir.assets().LoadScene("next", world));
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(world.Find("New"));
}

TEST_F(SceneTest, LoadObjectsAddsUnderAParentWithoutUnloading) {
    SceneObject* holder = world.CreateObject("Holder");
    auto roots = dir.assets().LoadObjects(
        R"([{"name": "One", "components": [{"type": "TestNoter"}]}, {"name": "Two", "components": [
            {"type": "TestCar", "body": "/One"}]}])",
        world, &holder->transform());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->transform().parent(), &holder->transform());
    // Object One really sits under Holder, yet "/One" finds it, since absolute paths count from
    // the roots of the loaded text and not from those of the world.
    EXPECT_EQ(roots[1]->GetComponent<Car>()->body.Get(), roots[0]) << "\"/\" starts at the text's own roots";
    // Objects loaded into a running world get their hooks during the call; Two adds no entry
    // because it has no Noter.
    EXPECT_EQ(journal, (Journal{"One.created", "One.enabled"}));
    EXPECT_TRUE(holder->IsAlive());
}

TEST_F(SceneTest, DescribeObjectPrintsTheHierarchyWithComponentFields) {
    dir.Write("garage", kGarageScene);
    dir.Write("warm", R"({"asset": "TestPalette"})");
    ASSERT_TRUE(dir.assets().LoadScene("garage", world));
    auto printed = nlohmann::json::parse(engine::DescribeObject(*world.Find("Car")));
    EXPECT_EQ(printed["name"], "Car");
    EXPECT_EQ(printed["position"], nlohmann::json::parse("[1, 2, 3]"));
    // Components keep their file order: the Noter is at 0, the Car at 1 and the wheel at 2.
    const auto& car = printed["components"][1];
    EXPECT_EQ(car["type"], "TestCar");
    // The scene file said "Body", relative to the car. The printout gives the path from the root,
    // with an index added when the target is not the first component of its kind.
    EXPECT_EQ(car["body"], "/Car/Body");
    EXPECT_EQ(car["secondWheel"], "/Car/Body#1");
    EXPECT_EQ(car["palette"], "warm");
    EXPECT_EQ(car["drive"], "Rear");
    EXPECT_EQ(printed["components"][2]["enabled"], false);
    EXPECT_EQ(printed["children"][0]["name"], "Body");
    // Passing false leaves the children key out altogether, not present but empty.
    EXPECT_FALSE(nlohmann::json::parse(engine::DescribeObject(*world.Find("Car"), false)).contains("children"));
}

}  // namespace
