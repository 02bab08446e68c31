/*
 * Sends a burst of currency icons from one UI rect to another and reports the first arrival to the
 * caller. Init builds an overlay canvas, a caption and one icon pool per currency; a spawn then
 * looks up its pool by key, lends icons and gives each two chained tweens, a burst outwards and a
 * curved flight to the target. The icons of one spawn share a Flight record, which makes the
 * callback run once however many icons land. When a flight cannot start, the callback runs at
 * once, so the caller still gets its signal. Clear undoes Init and stops flights without calling
 * back.
 */
#include "game/ui/currency_cloud.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/audio/audio_controller.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"

namespace Kestova {

namespace {

// Scale an icon keeps when it reaches the counter (it shrinks into it).
constexpr float kArrivalScale = 0.75f;
// The counter's punch on each arrival: scale factor and seconds up / down.
constexpr float kPunchScale = 1.3f;
constexpr float kPunchUp = 0.07f, kPunchDown = 0.2f;
// Arrivals closer than this (seconds) share one collect sound, so ten coins tick rather than buzz.
constexpr float kCollectSoundGap = 0.05f;
// Angular jitter of a burst direction, radians either way, and the share of the radius it may fall short.
constexpr float kBurstJitter = 0.35f;
// The reach is drawn between this share and the full radius: with a radius of 200 an icon stops
// 110 to 200 pixels from the start, which makes the burst a loose cloud and not a ring.
constexpr float kBurstMinReach = 0.55f;
// The caption rises this far (reference pixels) while it fades.
constexpr float kCaptionRise = 90.0f;

std::string CurrencyName(CurrencyType type) {
    for (const auto& [value, name] : engine::EnumNames<CurrencyType>::values)
        if (value == type) return name;
    // A value without an entry in the name table becomes its number as text, so it still gets a
    // usable key and pool name.
    return std::to_string(static_cast<int>(type));
}

// The centre of the rect, as the anchored position of an icon whose anchors
// sit at the container's bottom-left corner.
glm::vec2 PointIn(const engine::RectTransform& container, const engine::RectTransform& rect) {
    glm::vec2 local{0.0f};
    engine::Rect2D screen = rect.GetScreenRect();
    glm::vec2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
    // A failed conversion yields the container's bottom-left corner, not an error.
    if (!container.ScreenPointToLocal(centre, local)) return glm::vec2(0.0f);
    // Local coordinates count from the container's pivot, anchored ones from its corner. With a
    // 1000 by 2000 container pivoted at its centre, min is (-500, -1000), so the local point (0,
    // 0) becomes (500, 1000).
    return local - container.rect().min();
}

// Quadratic curve: it starts at a, ends at b and is only pulled towards the control point. At t =
// 0.5 the weights are 0.25, 0.5 and 0.25.
glm::vec2 Bezier(glm::vec2 a, glm::vec2 control, glm::vec2 b, float t) {
    float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * control + t * t * b;
}

void PlayClip(const engine::AudioClip* clip, float minDelay = 0.0f) {
    if (clip) engine::AudioController::PlaySound(clip, 1.0f, 1.0f, minDelay);
}

// What the icons of one spawn share.
struct Flight {
    SimpleCallback onHit;
    bool hit = false;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RectTransform> target;
    glm::vec2 lastTarget{0.0f};  // kept when the target goes away mid-flight
    glm::vec3 targetRestScale{1.0f};
    engine::TweenCase punch;
    const engine::AudioClip* collectClip = nullptr;

    // Reads the target's place afresh on each call, so icons follow a counter that moves. Once the
    // container or the target is gone, the last known point is returned and the icons still have
    // somewhere to land.
    glm::vec2 TargetPoint() {
        if (container && target) lastTarget = PointIn(*container, *target);
        return lastTarget;
    }

    void Arrive() {
        PlayClip(collectClip, kCollectSoundGap);
        if (engine::RectTransform* t = target.Get()) {
            // The first arrival takes the counter's scale as its rest scale; later
            // punches restart from it instead of growing on top of each other.
            if (!hit) targetRestScale = t->localScale();
            // The running punch is stopped before the scale is put back; otherwise it would go on
            // writing its own scale over the new one.
            punch.Kill();
            t->SetLocalScale(targetRestScale);
            float rest = targetRestScale.x;
            punch = engine::Tween::PushScale(*t, rest * kPunchScale, rest, kPunchUp, kPunchDown, engine::Ease::QuadOut,
                                             engine::Ease::QuadIn, false);
        }
        if (hit) return;
        // Set before the callback runs, so that the callback cannot be entered a second time
        // through this flight.
        hit = true;
        if (onHit) onHit();
    }
};

}  // namespace

void CurrencyCloud::Reflect(engine::Fields& f) {
    f("elementSize", elementSize)("burstRadius", burstRadius)("burstDuration", burstDuration);
    f("flightDuration", flightDuration)("stagger", stagger)("curvature", curvature)("sortingOrder", sortingOrder);
}

// The key is a hash of the currency's name, not its enum number. Reordering the enum keeps keys
// stable, but renaming a currency changes its key.
int CurrencyCloud::KeyOf(CurrencyType type) { return engine::StringHash(CurrencyName(type)); }

// Needs the currencies to be up already. If they are not, the cloud still counts as initialised
// but has no entries, and a further call returns at once until Clear has run.
void CurrencyCloud::Init() {
    if (initialised_) return;
    initialised_ = true;
    instance_ = this;

    // A canvas of its own over every page; it takes no input.
    engine::SceneObject* holder = world().CreateObject("CurrencyCloud", &transform());
    holder->SetLayer(object().layer());
    auto& rect = holder->UseTransform<engine::RectTransform>();
    rect.Stretch();
    holder->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    container_ = &rect;

    engine::SceneObject* caption = world().CreateObject("Caption", &rect);
    caption->SetLayer(object().layer());
    auto& captionRect = caption->UseTransform<engine::RectTransform>();
    // Both anchors sit at the bottom-left corner because PointIn gives positions measured from
    // there.
    captionRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    captionRect.SetSizeDelta({640.0f, 120.0f});
    auto* text = caption->AddComponent<engine::Text>();
    text->fontSize = 72.0f;
    text->bold = true;
    text->color = engine::Color(1.0f, 0.965f, 0.902f);  // the panels' cream
    auto* shadow = caption->AddComponent<engine::Shadow>();
    shadow->effectColor = engine::Color(0.353f, 0.227f, 0.122f, 0.6f);
    shadow->effectDistance = {0.0f, -6.0f};
    caption->AddComponent<engine::CanvasGroup>();
    caption->SetActive(false);
    caption_ = text;

    if (!CurrenciesController::IsInitialized()) {
        engine::LogWarning("[Currency Cloud] The currencies are not up yet; no currency can fly.");
        return;
    }
    for (const Currency& currency : CurrenciesController::Currencies()) AddEntry(currency);
}

void CurrencyCloud::AddEntry(const Currency& currency) {
    Entry entry;
    entry.key = KeyOf(currency.GetCurrencyType());
    if (FindEntry(entry.key)) return;  // a second entry of one currency would never be reached
    const Currency::FloatingCloudCase& settings = currency.FloatingCloud();
    // A currency's own radius wins when it is above zero; zero or less falls back to the
    // component's burstRadius.
    entry.radius = settings.radius > 0.0f ? settings.radius : burstRadius;

    const engine::SceneObject* iconTemplate = settings.specialTemplate.Get();
    if (!iconTemplate) {
        engine::SceneObject* made = world().CreateObject(CurrencyName(currency.GetCurrencyType()) + " Cloud Icon",
                                                         container_.Get());
        made->SetLayer(object().layer());
        // The template stays inactive so that it is not drawn itself; only the pool's icons are
        // meant to show.
        made->SetActive(false);
        auto& rect = made->UseTransform<engine::RectTransform>();
        rect.SetSizeDelta(elementSize);
        auto* image = made->AddComponent<engine::Image>();
        image->SetSprite(CurrencyUIPanelSimple::LoadIcon(currency.Icon()));
        image->preserveAspect = true;
        image->raycastTarget = false;
        entry.ownTemplate = made;
        iconTemplate = made;
    }
    entry.pool = std::make_unique<Pool>(iconTemplate, "Currency Cloud " + CurrencyName(currency.GetCurrencyType()),
                                        container_.Get());
    if (!settings.appearAudioClip.empty())
        entry.appearClip = engine::Assets::Main().Load<engine::AudioClip>(settings.appearAudioClip);
    entry.collectClip = settings.collectAudioClip.empty()
                            ? engine::AudioController::AudioClips().coinSound
                            : engine::Assets::Main().Load<engine::AudioClip>(settings.collectAudioClip);
    entries_.push_back(std::move(entry));
}

void CurrencyCloud::Clear() {
    if (!initialised_) return;
    initialised_ = false;
    for (Entry& entry : entries_) {
        if (!entry.pool) continue;
        // Flights end with their icons: no arrival, no hit callback.
        for (const auto& icon : entry.pool->pooledObjects())
            if (icon) engine::Tween::KillTarget(*icon);
        PoolManager::DestroyPool(entry.pool.get());
    }
    entries_.clear();
    // Destroying the holder takes its children along: the caption and the templates made in
    // AddEntry. The pools go first, while their container still exists.
    if (engine::RectTransform* rect = container_.Get()) rect->object().world().Destroy(&rect->object());
    container_.Reset();
    caption_.Reset();
    // Cleared only if it still points here, so an old cloud going away does not unhook a newer
    // one.
    if (instance_ == this) instance_.Reset();
}

void CurrencyCloud::OnDestroyed() {
    // The page controller clears the cloud when it goes away, but in a scene
    // being unloaded this component may go first.
    Clear();
}

// The pointer leads into entries_, so it must not be kept across AddEntry or Clear.
const CurrencyCloud::Entry* CurrencyCloud::FindEntry(int key) const {
    for (const Entry& entry : entries_)
        if (entry.key == key) return &entry;
    return nullptr;
}

// An icon counts as flying while its object is active, which includes the burst and the wait
// before the flight. It is switched off on arrival.
int CurrencyCloud::FlyingElements(int key) const {
    const Entry* entry = FindEntry(key);
    if (!entry || !entry->pool) return 0;
    int flying = 0;
    for (const auto& icon : entry->pool->pooledObjects())
        if (icon && icon->activeSelf()) ++flying;
    return flying;
}

int CurrencyCloud::PooledElements(int key) const {
    const Entry* entry = FindEntry(key);
    return entry && entry->pool ? static_cast<int>(entry->pool->pooledObjects().size()) : 0;
}

float CurrencyCloud::Random(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void CurrencyCloud::SpawnCurrency(int key, engine::RectTransform* spawnRect, engine::RectTransform* targetRect,
                                  int elementsAmount, const std::string& text, SimpleCallback onCurrencyHittedTarget) {
    if (CurrencyCloud* cloud = Instance()) {
        cloud->Spawn(key, spawnRect, targetRect, elementsAmount, text, std::move(onCurrencyHittedTarget));
        return;
    }
    engine::LogWarning("[Currency Cloud] There is no currency cloud; the reward arrives without its flight.");
    if (onCurrencyHittedTarget) onCurrencyHittedTarget();
}

void CurrencyCloud::Spawn(int key, engine::RectTransform* spawnRect, engine::RectTransform* targetRect,
                          int elementsAmount, const std::string& text, SimpleCallback onCurrencyHittedTarget) {
    const Entry* entry = FindEntry(key);
    engine::RectTransform* container = container_.Get();
    // Captures the callback by reference, so it may be used only before the callback is moved into
    // the flight further down.
    auto giveAtOnce = [&](const std::string& why) {
        engine::LogWarning("[Currency Cloud] " + why + "; the reward arrives without its flight.");
        if (onCurrencyHittedTarget) onCurrencyHittedTarget();
    };
    if (!entry || !container) return giveAtOnce(engine::Format("There is no cloud with the key {0}", key));
    if (!spawnRect || !targetRect) return giveAtOnce("A flight needs a start and a target rect");
    // Nothing to fly is a normal case: the callback runs without a warning.
    if (elementsAmount <= 0) {
        if (onCurrencyHittedTarget) onCurrencyHittedTarget();
        return;
    }

    // Each icon's tween callbacks hold a share of this record, so it outlives this method and goes
    // when the last of them is dropped.
    auto flight = std::make_shared<Flight>();
    flight->onHit = std::move(onCurrencyHittedTarget);
    flight->container = container;
    flight->target = targetRect;
    flight->collectClip = entry->collectClip;
    // Called for its side effect: it stores a first target point, in case the target disappears
    // before any icon sets off.
    flight->TargetPoint();
    const glm::vec2 start = PointIn(*container, *spawnRect);

    PlayClip(entry->appearClip);
    if (!text.empty()) ShowCaption(text, start);

    const float turn = Random(0.0f, 2.0f * std::numbers::pi_v<float>);
    int launched = 0;
    for (int i = 0; i < elementsAmount; ++i) {
        engine::SceneObject* icon = entry->pool->GetPooledObject();
        if (!icon) continue;
        ++launched;
        auto& rect = icon->UseTransform<engine::RectTransform>();
        // A lent icon may still have the place and scale of its last flight, so its layout is set
        // anew before it shows.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition(start);
        rect.SetLocalScale(glm::vec3(0.0f));
        rect.SetAsLastSibling();

        // Directions are spread evenly, then jittered. Four icons start from the random turn plus
        // 0, 90, 180 and 270 degrees, each shifted by up to 0.35 radians, about 20 degrees.
        float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / elementsAmount +
                      Random(-kBurstJitter, kBurstJitter);
        glm::vec2 burst = start + glm::vec2(std::cos(angle), std::sin(angle)) * entry->radius *
                                      Random(kBurstMinReach, 1.0f);
        float side = (i % 2 == 0) ? 1.0f : -1.0f;
        float delay = stagger * static_cast<float>(i);
        // Copied to locals so that the tween callbacks need no pointer to the cloud.
        float flightTime = flightDuration;
        float bend = curvature;

        engine::Ref<engine::RectTransform> iconRect = &rect;
        engine::Tween::Float(0.0f, 1.0f, burstDuration,
                             [iconRect, start, burst](float t) {
                                 if (!iconRect) return;
                                 iconRect->SetAnchoredPosition(start + (burst - start) * t);
                                 // The icon reaches full size when t is 0.8, shortly before it
                                 // reaches its burst point.
                                 iconRect->SetLocalScale(glm::vec3(std::min(t * 1.25f, 1.0f)));
                             })
            .SetEase(engine::Ease::CubicOut)
            .SetTarget(*icon)
            .OnComplete([iconRect, burst, side, delay, flightTime, bend, flight] {
                if (!iconRect) return;
                engine::Tween::Float(0.0f, 1.0f, flightTime,
                                     [iconRect, burst, side, bend, flight](float t) {
                                         if (!iconRect) return;
                                         glm::vec2 end = flight->TargetPoint();
                                         glm::vec2 along = end - burst;
                                         glm::vec2 across{-along.y, along.x};
                                         // The control point lies beside the middle of the path.
                                         // From (0, 0) to (0, 400) with bend 0.25 and side 1 it is
                                         // (-100, 200), and the curve passes through (-50, 200)
                                         // halfway; side -1 mirrors it.
                                         glm::vec2 control = burst + along * 0.5f + across * (bend * side);
                                         iconRect->SetAnchoredPosition(Bezier(burst, control, end, t));
                                         iconRect->SetLocalScale(glm::vec3(1.0f + (kArrivalScale - 1.0f) * t));
                                     })
                    .SetEase(engine::Ease::QuadIn)
                    .SetDelay(delay)
                    .SetTarget(iconRect->object())
                    .OnComplete([iconRect, flight] {
                        // Switched off before Arrive, so a callback that asks for the flying count
                        // no longer finds this icon in it.
                        if (iconRect) iconRect->object().SetActive(false);  // back in the pool
                        flight->Arrive();
                    });
            });
    }
    // The callback now belongs to the flight, so it is called from there.
    if (launched == 0) {
        engine::LogWarning("[Currency Cloud] No icon could be lent; the reward arrives without its flight.");
        if (flight->onHit) flight->onHit();
    }
}

// There is one caption for the whole cloud: a new spawn takes it over from an earlier one, text
// and place included.
void CurrencyCloud::ShowCaption(const std::string& value, glm::vec2 at) {
    engine::Text* text = caption_.Get();
    if (!text) return;
    engine::SceneObject& object = text->object();
    engine::Tween::KillTarget(object);
    text->SetText(value);
    object.SetActive(true);
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetAsLastSibling();
    rect.SetAnchoredPosition(at);
    auto* group = object.GetComponent<engine::CanvasGroup>();
    // The previous fade left the group transparent, so the alpha has to be restored.
    if (group) group->SetAlpha(1.0f);

    // Covers one icon's burst and flight without the stagger, so late icons may still be in the
    // air when the caption is gone.
    float total = burstDuration + flightDuration;
    engine::Ref<engine::RectTransform> captionRect = &rect;
    engine::Tween::AnchoredPosition(&object, at, at + glm::vec2(0.0f, kCaptionRise), total,
                                    [captionRect](const glm::vec2& p) {
                                        if (captionRect) captionRect->SetAnchoredPosition(p);
                                    })
        .SetEase(engine::Ease::SineOut);
    // The caption stays opaque for the first half and fades in the second: with a total of 1
    // second the fade runs from 0.5 to 1.0, then the object is hidden for the next use.
    if (group)
        engine::CanvasGroupFade(*group, 0.0f, total * 0.5f)
            .SetDelay(total * 0.5f)
            .OnComplete([captionRect] {
                if (captionRect) captionRect->object().SetActive(false);
            });
}

}  // namespace Kestova
