#pragma once
// The property tween: moves numeric properties of one target from the values
// they have when the tween starts to the values of its option object (or by
// relative amounts), over a duration in seconds or frames, shaped by an ease.
//
//   Tween::to(target, 0.5, rt::Object::make({{"alpha", 0}, {"onComplete", rt::fn(...)}}))
//
// A number in the options is an absolute end value; any other value (a text
// such as "-50") is a relative amount. Keys that a plug-in has registered are
// handed to a fresh plug-in instance; the reserved keys configure the tween.
// Callbacks ("onComplete", ...) are function values, called with the elements
// of their "...Params" arrays.
//
// This class also owns the engine's clock: the two root timelines, the
// per-frame driver and the list of tweens by target.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rt/core/Function.h"
#include "tween/MasterList.h"
#include "tween/NamedMap.h"
#include "tween/PropTween.h"
#include "tween/SimpleTimeline.h"
#include "tween/TweenCore.h"
#include "tween/easing/EaseFunction.h"

namespace tween {

class PluginClass;

// What tweens consult for their default overwrite mode: nothing before the
// clock is set up, then a plain record {mode 1, disabled}, then the overwrite
// manager's own record once the manager is initialised.
struct OverwriteRecord {
    int mode;
    bool enabled;
    bool isManager;
};

// An entry of the precomputed-ease table: [ease type, power].
struct FastEase {
    rt::FunctionPtr ease;  // keeps the key alive
    rt::Value type;
    rt::Value power;
};

class Tween : public TweenCore {
public:
    static constexpr double version = 11.693;

    // ------------------------------------------------------------ factories
    static std::shared_ptr<Tween> to(const rt::Value& target, double duration, const rt::Value& vars);
    // Marks the options "runBackwards" (and "immediateRender" unless given) and
    // tweens from their values to the target's current ones.
    static std::shared_ptr<Tween> from(const rt::Value& target, double duration, const rt::Value& vars);
    static std::shared_ptr<Tween> delayedCall(double delay, const rt::Value& onComplete,
                                              const rt::Value& onCompleteParams = rt::Value::null(),
                                              bool useFrames = false);
    // Kills (or first completes) the live tweens of a target, or only the
    // properties named by the keys of vars.
    static void killTweensOf(const rt::Value& target, bool complete = false,
                             const rt::Value& vars = rt::Value::null());
    static void killDelayedCallsTo(const rt::Value& target, bool complete = false,
                                   const rt::Value& vars = rt::Value::null()) {
        killTweensOf(target, complete, vars);
    }

    // ------------------------------------------------------------ statics
    // Never destroyed: at exit, tweens and their targets must not be torn down
    // after the statics of the display list they point into.
    static inline auto& plugins = *new std::unordered_map<std::string, std::shared_ptr<PluginClass>>;
    static inline auto& fastEaseLookup = *new std::unordered_map<const rt::Function*, FastEase>;
    using PluginEventFn = bool (*)(const std::string& type, Tween& tween);
    static inline PluginEventFn onPluginEvent = nullptr;
    static inline auto& defaultEase = *new rt::FunctionPtr;
    static inline const OverwriteRecord* overwriteManager = nullptr;
    static inline OverwriteRecord plainOverwriteRecord{1, false, false};
    static inline double rootFrame = NaN;
    static inline auto& rootTimeline = *new SimpleTimelinePtr;
    static inline auto& rootFramesTimeline = *new SimpleTimelinePtr;
    static inline auto& masterList = *new MasterList;
    static inline auto& _shape = *new std::shared_ptr<rt::EventDispatcher>;

    // The option keys that configure a tween and are never tweened, each
    // mapped to 1, as scripts read them.
    static rt::ObjectPtr reservedPropsRecord();
    static inline const rt::ObjectPtr& _reservedProps = *new rt::ObjectPtr(reservedPropsRecord());
    // True for the option keys that configure a tween and are never tweened.
    // "timeScale" is reserved unless the target is itself a tween.
    static bool isReservedKey(std::string_view key, bool targetIsTweenCore = false);

    // Sets up the clock (run by the first tween ever constructed).
    static void initClass();
    // The per-frame driver: renders both root timelines; every 60th frame it
    // drops disabled tweens from the list of tweens by target.
    static void updateAll(const rt::Value& event = rt::Value());

    // The default ease: 1 - (1 - t/d)^2 (b and c are not used).
    static double easeOut(double t, double b, double c, double d);
    static const rt::FunctionPtr& easeOut();

    // ------------------------------------------------------------ instance
    Tween() = default;
    std::string className() const override { return "Tween"; }

    // Read on every render: kept together, right after the timing fields,
    // so that a render reads few cache lines.
    double ratio = 0;
    PropTweenPtr cachedPT1;

private:
    // The ease's direct entry point, or null when it is called as a function
    // value; set with the ease (setEase).
    EaseFn easeFast_ = nullptr;

public:
    // ExtendedTween's repeats and its precomputed ease, kept here beside the
    // rest of a render's fields (a Tween leaves them at their defaults):
    // the number of repeats (-1 for ever), the cycles completed, the pause
    // between cycles, the kind of precomputed ease (0: call the ease;
    // _easePower, further down, is its power), whether every other cycle
    // runs backwards, and whether a listener hears every render.
    int _repeat = 0;
    int _cyclesComplete = 0;
    double _repeatDelay = 0;
    int8_t _easeType = 0;
    bool yoyo = false;
    bool _hasUpdateListener = false;

private:
    // The common case written without walking the records: when every record
    // of the list moves a display property of the target (x, y, alpha...),
    // their start and change are copied here, in list order, and a render
    // reads them from the tween's own memory instead of from one scattered
    // record each. directCount_ is -1 when the list must be walked.
    static constexpr int kDirectMax = 3;
    struct DirectRecord {
        double start;
        double change;
    };
    int8_t directCount_ = 0;
    PropTween::Field directField_[kDirectMax] = {};
    rt::DisplayObject* directTarget_ = nullptr;
    DirectRecord direct_[kDirectMax] = {};

public:
    int _easePower = 0;
    // The ease, a function value of (t, b, c, d); changed only through setEase.
    const rt::FunctionPtr& ease() const { return _ease; }

    rt::ObjectPtr target;
    NamedMap<PropTweenPtr> propTweenLookup;
    int _overwrite = 0;
    std::optional<NameList> _overwrittenProps;
    bool _hasPlugins = false;
    bool _notifyPluginsOfEnabled = false;

    void renderTime(double time, bool suppressEvents = false, bool force = false) override;
    void invalidate() override;
    bool setEnabled(bool enabled, bool ignoreTimeline = false) override;
    // Stops tweening the properties named by the keys of vars; permanent
    // kills are remembered so that the tween drops them if it initialises later.
    bool killVars(const rt::Value& vars, bool permanent = true);
    bool killVars(const NameList& names, bool permanent = true);

    // A plug-in that takes over a key of the options for good (a path's end
    // value) claims it: every initialisation of this tween then leaves the key
    // to the plug-in. The options object itself is left as the caller made it.
    void claimVar(std::string_view key) { addName(_claimedVars, key); }
    const NameList& claimedVars() const { return _claimedVars; }

    std::shared_ptr<Tween> selfTween() { return std::static_pointer_cast<Tween>(shared_from_this()); }

    // Whoever links, unlinks or re-aims a record of cachedPT1 (its start or
    // change) calls this afterwards, so that renders see the records as they
    // now stand.
    void recordsChanged();

protected:
    // The options of a tween that does nothing but call onComplete after `delay`.
    static rt::Value delayedCallVars(double delay, const rt::Value& onComplete, const rt::Value& onCompleteParams,
                                     bool useFrames);
    // The options of a vars builder are its "vars"; other options are taken as given.
    static rt::Value plainVars(const rt::Value& vars);
    // The options marked to run from their values to the target's current ones.
    static rt::Value fromVars(const rt::Value& vars);

    void constructTween(const rt::Value& target, double duration, const rt::Value& vars);
    // A tween without length lies at one instant. Rendered at or past it, it
    // must render (forced) when the time reaches it from before or lands on
    // it first; rendered before it, when the time leaves it backwards, which
    // also completes it. Both note the time for the next render.
    bool instantReachedForward(double time) {
        const bool reached = (time == 0 || _rawPrevTime < 0) && _rawPrevTime != time;
        _rawPrevTime = time;
        return reached;
    }
    bool instantLeftBackward(double time) {
        const bool left = _rawPrevTime >= 0;
        _rawPrevTime = time;
        return left;
    }
    virtual void init();
    virtual double easeProxy(double t, double b, double c, double d);
    // The eased ratio at local time t.
    double easeAt(double t) {
        if (easeFast_) return easeFast_(t, 0, 1, cachedDuration);
        return easeByCall(t);
    }
    void setEase(rt::FunctionPtr ease);
    // Writes every record for a ratio.
    void writeRecords(double r) {
        if (directCount_ < 0) return PropTween::writeList(cachedPT1, r);
        for (int i = 0; i < directCount_; ++i)
            PropTween::writeField(*directTarget_, directField_[i], direct_[i].start + r * direct_[i].change);
    }
    // The rare parts of a render, out of line: the "onStart" callback, the
    // "onUpdate" callback, and the end of a render that completes the tween.
    void callOnStart();
    void callOnUpdate();
    void completeRender(bool suppressEvents);
    bool killVarsImpl(const NameList& names, bool permanent, bool namesAreOverwrittenProps);

    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    double easeByCall(double t);

    NameList _claimedVars;
    rt::FunctionPtr _ease;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace tween
