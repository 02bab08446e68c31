/*
 * Checks how engine::Instantiate copies an object with its children and components. The fixture
 * registers the component kinds, points Noter at a journal and offers BuildCar, which makes a
 * source tree with references inside it, across to a sibling root and to nothing. Tests copy that
 * tree or a small one, then compare the copy's references with objects looked up in the copy, so a
 * reference still pointing into the source fails. The journal and the values Car records in
 * OnCreated show when hooks run relative to the copying. Worlds are locals of each test and are
 * gone before TearDown clears the journal pointer.
 */
#include <gtest/gtest.h>

#include "data_test_kinds.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using namespace data_test;
using engine::SceneObject;

class CloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataTestKinds();
        // Noter::journal is static, so it outlives the fixture; TearDown must reset it or later
        // hooks would write to a destroyed vector.
        Noter::journal = &journal;
    }
    void TearDown() override { Noter::journal = nullptr; }

    // Car (Car, Wheel, Wheel) with children Body (Wheel, Wheel) and Spare,
    // every reference set, plus an outside object.
    SceneObject* BuildCar(engine::World& w) {
        // Made as a root of its own, not under the car, so references to it leave the copied tree
        // and must keep their target.
        outside = w.CreateObject("Outside");
        SceneObject* car = w.CreateObject("Car");
        car->SetLayer(3);
        car->SetTag("Player");
        car->transform().SetLocalPosition({1, 2, 3});
        car->transform().SetLocalEulerAngles({0, 0, 30});
        car->transform().SetLocalScale({2, 2, 2});
        SceneObject* body = w.CreateObject("Body", &car->transform());
        SceneObject* spare = w.CreateObject("Spare", &car->transform());
        spare->SetActive(false);
        auto* c = car->AddComponent<Car>();
        auto* own = car->AddComponent<Wheel>();
        own->radius = 5;
        // Disabled, and with a radius unlike the default 1, so a copy that merely adds a fresh
        // Wheel is told apart from one that carries its state.
        own->SetEnabled(false);
        auto* front = body->AddComponent<Wheel>();
        front->radius = 2;
        auto* rear = body->AddComponent<Wheel>();
        rear->radius = 3;
        c->body = body;
        c->anchor = &spare->transform();
        c->ownWheel = own;
        // Points at the second Wheel on Body. Finding the counterpart by type alone would give the
        // front wheel with radius 2 instead of 3.
        c->secondWheel = rear;
        c->outside = outside;
        // The trailing null must keep its slot, so the copied list has three entries, not two.
        c->wheels = {front, rear, nullptr};
        c->link = {body, rear};
        // One list mixes a target inside the tree with one outside, so re-pointing has to be
        // decided per element.
        c->links = {{spare, front}, {outside, nullptr}};
        c->drive = Drive::All;
        c->label = "red";
        return car;
    }

    std::vector<std::string> journal;
    SceneObject* outside = nullptr;
};

TEST_F(CloneTest, ReferencesIntoTheSourceFollowTheCopyAndOthersStay) {
    engine::World w;
    SceneObject* source = BuildCar(w);
    SceneObject* copy = engine::Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);

    // Looked up through the copy's own transform, so the expectations below cannot be met by the
    // source's objects.
    SceneObject* body = &copy->transform().Find("Body")->object();
    SceneObject* spare = &copy->transform().Find("Spare")->object();
    auto bodyWheels = body->GetComponents<Wheel>();
    ASSERT_EQ(bodyWheels.size(), 2u);
    auto* car = copy->GetComponent<Car>();
    ASSERT_NE(car, nullptr);

    EXPECT_EQ(car->body.Get(), body);
    EXPECT_EQ(car->anchor.Get(), &spare->transform());
    EXPECT_EQ(car->ownWheel.Get(), copy->GetComponent<Wheel>());
    EXPECT_EQ(car->secondWheel.Get(), bodyWheels[1]);  // second of its kind, not the first
    EXPECT_EQ(car->outside.Get(), outside);
    ASSERT_EQ(car->wheels.size(), 3u);
    EXPECT_EQ(car->wheels[0].Get(), bodyWheels[0]);
    EXPECT_EQ(car->wheels[1].Get(), bodyWheels[1]);
    EXPECT_EQ(car->wheels[2].Get(), nullptr);
    EXPECT_EQ(car->link.object.Get(), body);
    EXPECT_EQ(car->link.wheel.Get(), bodyWheels[1]);
    ASSERT_EQ(car->links.size(), 2u);
    EXPECT_EQ(car->links[0].object.Get(), spare);
    EXPECT_EQ(car->links[0].wheel.Get(), bodyWheels[0]);
    EXPECT_EQ(car->links[1].object.Get(), outside);
    EXPECT_EQ(car->drive, Drive::All);
    EXPECT_EQ(car->label, "red");

    // The source is untouched.
    EXPECT_EQ(source->GetComponent<Car>()->body.Get(), &source->transform().Find("Body")->object());
}

TEST_F(CloneTest, CopiesObjectStateAndPlacementUnderTheParent) {
    engine::World w;
    SceneObject* source = BuildCar(w);
    SceneObject* holder = w.CreateObject("Holder");
    holder->transform().SetLocalPosition({100, 0, 0});
    SceneObject* copy = engine::Instantiate(*source, &holder->transform());

    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->name(), "Car");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    // The dot product of two equal unit quaternions is 1, which allows for rounding where exact
    // equality would not.
    EXPECT_NEAR(glm::dot(copy->transform().localRotation(), source->transform().localRotation()), 1.0f, 1e-6f);
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(2, 2, 2));
    // The local position stays (1, 2, 3) under a holder at x = 100, so world x is 100 + 1 = 101;
    // keeping the source's world position would give 1.
    EXPECT_FLOAT_EQ(copy->transform().position().x, 101);
    EXPECT_FALSE(copy->transform().Find("Spare")->object().activeSelf());
    EXPECT_FALSE(copy->GetComponent<Wheel>()->enabled());
    EXPECT_EQ(copy->GetComponent<Wheel>()->radius, 5);
    EXPECT_EQ(w.ObjectCount(), 8u);  // source 3 + outside + holder + copy 3
}

TEST_F(CloneTest, HooksRunOnceTheWholeCopyIsBuilt) {
    engine::World w;
    // A dormant world runs no hooks, so building the source leaves the journal empty and whatever
    // appears later comes from the copy.
    engine::World dormant(true);
    SceneObject* source = BuildCar(dormant);
    source->AddComponent<Noter>();
    dormant.Destroy(outside);  // a destroyed target copies as empty
    EXPECT_TRUE(journal.empty());

    // The target world is passed explicitly, so the copy lands in w although its source lives in
    // another world.
    SceneObject* copy = engine::Instantiate(*source, nullptr, &w);
    auto* car = copy->GetComponent<Car>();
    EXPECT_TRUE(car->sawBody);
    // Car starts this at -1 and fills it in OnCreated. Reading 3 means the reference was already
    // re-pointed and the rear wheel's radius already copied when the hook ran.
    EXPECT_EQ(car->sawWheelRadius, 3);  // the child's wheel already had its radius
    EXPECT_EQ(car->outside.Get(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Car.created", "Car.enabled"}));
    EXPECT_EQ(&copy->world(), &w);
}

TEST_F(CloneTest, AnInactiveCopyWaitsForActivation) {
    engine::World w;
    SceneObject* source = w.CreateObject("Coin");
    source->AddComponent<Noter>();
    source->SetActive(false);
    // The source sits in a world that is not dormant, so its own hooks may have written here;
    // clearing leaves just what the copy reports.
    journal.clear();
    SceneObject* copy = engine::Instantiate(*source);
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Coin.created", "Coin.enabled"}));
}

TEST_F(CloneTest, ACopyOfACopyIsIndependent) {
    engine::World w;
    SceneObject* first = engine::Instantiate(*BuildCar(w));
    SceneObject* second = engine::Instantiate(*first);
    // With the first copy destroyed, a reference in the second that still led to it would no
    // longer resolve.
    w.Destroy(first);
    auto* car = second->GetComponent<Car>();
    EXPECT_EQ(car->body.Get(), &second->transform().Find("Body")->object());
    EXPECT_EQ(car->secondWheel->radius, 3);
}

TEST_F(CloneTest, UnregisteredComponentsAreLeftOutWithAnError) {
    // Never given to the type registry, unlike Wheel, so the copy should end up with one component
    // of the source's two.
    struct Local : engine::Component {};
    engine::World w;
    SceneObject* source = w.CreateObject("Thing");
    source->AddComponent<Local>();
    source->AddComponent<Wheel>();
    engine::LogCapture log;
    SceneObject* copy = engine::Instantiate(*source);
    EXPECT_EQ(copy->components().size(), 1u);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[Instantiate] Thing: component"));
}

TEST_F(CloneTest, WithoutAWorldNothingIsMade) {
    engine::World dormant(true);
    SceneObject* source = dormant.CreateObject("Lonely");
    // Guards the premise: a dormant world does not count as the current one, so Instantiate has no
    // world to fall back on and must return null with one error.
    ASSERT_EQ(engine::World::Current(), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(engine::Instantiate(*source), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
