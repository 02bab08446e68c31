#pragma once
// The effect that flies currency icons to a coin counter: a reward label
// bursts into a handful of coins that curve over to the counter and vanish
// into it one after another. The page controller initialises it with the
// pages (one entry per currency, keyed by the hash of the currency's name,
// e.g. StringHash("Coins")) and clears it when it goes away.
//
// One spawn, for icon i of n (seconds, scaled time, every frame):
//   burst   0 .. burstDuration: pops from scale 0 at the start rect's centre
//           out to a point on a ring around it (radius from the currency's
//           cloud settings, else burstRadius), the ring split evenly with jitter
//   wait    i * stagger
//   flight  flightDuration: a curve bent sideways (alternating sides) into
//           the target rect's centre, accelerating, shrinking a little; the
//           target is followed while it moves
//   arrival the icon goes back to its pool, the collect sound plays and the
//           target gives a small punch
// The hit callback runs exactly once per spawn, when the first icon arrives.
// Icons are pooled per currency, so repeated rewards create nothing new.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pool.h"
#include "game/core/simple_callback.h"
#include "game/economy/currency.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

namespace Kestova {

class CurrencyCloud : public engine::Component {
public:
    // Authored. Sizes in reference pixels, times in seconds.
    glm::vec2 elementSize{96.0f, 96.0f};  // icons made from the currency's icon sprite
    float burstRadius = 220.0f;           // when the currency's cloud settings give no radius
    float burstDuration = 0.3f;
    float flightDuration = 0.55f;
    float stagger = 0.045f;   // between the flights of two icons
    float curvature = 0.3f;   // sideways bend of a flight, as a share of its length
    int sortingOrder = 50;    // of the cloud's own canvas: above every page

    // The key of a currency's entry: the hash of its name ("Coins").
    static int KeyOf(CurrencyType type);

    // One entry per known currency: the currency's special template, or an
    // icon made from its sprite, and a pool of them. Nothing when already done.
    void Init();
    // Stops every flight (no callbacks), destroys the icons and the pools.
    void Clear();
    bool IsInitialised() const { return initialised_; }

    // The cloud initialised last; null before Init and after Clear.
    static CurrencyCloud* Instance() { return instance_.Get(); }

    // Flies elementsAmount icons of the entry from spawnRect to targetRect,
    // with text (may be empty) rising from the start. Without a cloud, an
    // entry, a rect or any icon to fly, the hit callback runs at once (logged),
    // so a reward is never lost.
    static void SpawnCurrency(int key, engine::RectTransform* spawnRect, engine::RectTransform* targetRect,
                              int elementsAmount, const std::string& text, SimpleCallback onCurrencyHittedTarget);
    void Spawn(int key, engine::RectTransform* spawnRect, engine::RectTransform* targetRect, int elementsAmount,
               const std::string& text, SimpleCallback onCurrencyHittedTarget);

    bool HasEntry(int key) const { return FindEntry(key) != nullptr; }
    // Icons of the entry now in the air; 0 for an unknown key.
    int FlyingElements(int key) const;
    // Icons the entry's pool has made so far; 0 for an unknown key.
    int PooledElements(int key) const;
    // The rect the icons fly in (a canvas of its own); null before Init.
    engine::RectTransform* Container() const { return container_.Get(); }
    // The caption of the last spawn with text; null before Init.
    engine::Text* Caption() const { return caption_.Get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnDestroyed() override;

private:
    struct Entry {
        int key = 0;
        std::unique_ptr<Pool> pool;
        engine::Ref<engine::SceneObject> ownTemplate;  // made here when the currency has no template
        float radius = 0.0f;
        const engine::AudioClip* appearClip = nullptr;
        const engine::AudioClip* collectClip = nullptr;
    };

    const Entry* FindEntry(int key) const;
    void AddEntry(const Currency& currency);
    void ShowCaption(const std::string& text, glm::vec2 at);
    float Random(float min, float max);

    static inline engine::Ref<CurrencyCloud> instance_;

    std::vector<Entry> entries_;
    engine::Ref<engine::RectTransform> container_;
    engine::Ref<engine::Text> caption_;
    std::minstd_rand random_{20240611u};
    bool initialised_ = false;
};

}  // namespace Kestova
