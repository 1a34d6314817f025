#pragma once
// One elementary property tween: "property of target, from start by change".
// Tweens keep them in a doubly linked list (newest first) and write
// start + ratio * change into each on every render; a record whose target is
// a plug-in hands the ratio to the plug-in instead. Plug-ins keep their own
// records in arrays.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/display/DisplayObject.h"

namespace tween {

class TweenPlugin;

class PropTween {
public:
    // Builds a record in front of nextNode (which then points back at it), so
    // a list built by passing the current head runs from newest to oldest.
    static std::shared_ptr<PropTween> make(rt::ObjectPtr target, std::string property, double start, double change,
                                           std::string name, bool isPlugin,
                                           const std::shared_ptr<PropTween>& nextNode = nullptr, int priority = 0);

    PropTween(rt::ObjectPtr target, std::string property, double start, double change, std::string name,
              bool isPlugin, std::shared_ptr<PropTween> nextNode, int priority);

    // The fields a render reads come first, in a cache line of their own.
    alignas(64) double start;
    double change;
    std::shared_ptr<PropTween> nextNode;

    // The display properties every tween moves are written straight through
    // their setters, the same ones the by-name write reaches. Those setters
    // run no code of ours.
    enum class Field : uint8_t { None, X, Y, Alpha, Rotation, ScaleX, ScaleY };
    static void writeField(rt::DisplayObject& display, Field field, double value) {
        switch (field) {
        case Field::X: display.setX(value); return;
        case Field::Y: display.setY(value); return;
        case Field::Alpha: display.setAlpha(value); return;
        case Field::Rotation: display.setRotation(value); return;
        case Field::ScaleX: display.setScaleX(value); return;
        case Field::ScaleY: display.setScaleY(value); return;
        case Field::None: return;
        }
    }

private:
    rt::DisplayObject* display_ = nullptr;
    Field field_ = Field::None;
    TweenPlugin* plugin_ = nullptr;

public:
    bool isPlugin;
    int priority;
    rt::ObjectPtr target;
    std::string property;
    std::string name;
    std::weak_ptr<PropTween> prevNode;

    // The plug-in behind target when isPlugin is set (target keeps it alive).
    TweenPlugin* plugin() const { return plugin_; }
    // The display property this record writes directly, or Field::None.
    Field field() const { return field_; }

    // Writes the value for a ratio: a plug-in gets it as its change factor.
    void write(double ratio) const {
        if (field_ != Field::None) writeField(start + ratio * change);
        else writeOther(ratio);
    }

    // Writes every record of the list that starts at head, reading each next
    // link after the record's write, as it stands then.
    static void writeList(const std::shared_ptr<PropTween>& head, double ratio) {
        // A display property's setter runs no code of ours: those records
        // are written here. The first record of any other kind hands the rest
        // of the list to writeListHeld.
        const std::shared_ptr<PropTween>* link = &head;
        while (PropTween* pt = link->get()) {
            if (pt->field_ == Field::None) return writeListHeld(*link, ratio);
            pt->writeField(pt->start + ratio * pt->change);
            link = &pt->nextNode;
        }
    }

private:
    // writeList from a record on: a write other than a display property's
    // (a plug-in, a setter of the target) may run code that unlinks and
    // releases the record it is writing, so that one is held for its write.
    static void writeListHeld(const std::shared_ptr<PropTween>& from, double ratio);
    void writeField(double value) const { writeField(*display_, field_, value); }
    void writeOther(double ratio) const;
};

using PropTweenPtr = std::shared_ptr<PropTween>;

}  // namespace tween
