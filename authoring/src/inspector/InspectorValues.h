// InspectorValues: what the inspector reads and stores, apart from its widgets. An instance shows
// the values the views show at the player's frame; a key frame the values at its own frame. A
// typed number is turned into what the holders keep, so that the object ends up where the author
// typed: an accumulating value (a move, a rotation) moves by the difference, a key frame keeps
// the difference from the animation before it, and the next key frame gives it back so that
// everything after it stays in place.
#pragma once

#include <QString>

#include <vector>

#include "Instance.h"
#include "KeyFrame.h"

// What the inspector shows for a value that differs among the instances shown.
inline const QString kMixedValue = QString::fromUtf8("\u2014");

// The holder of `target` that keeps `name` as the author set it (not an accumulated one), or null.
PropertyHolder* PlainOwnerOf(HasProperties* target, const String& name);

// The value `name` of `instance` as the views show it at the player's frame `frame`, or at the
// nearest frame of the instance's range when `frame` lies outside it; false when it has no such
// value.
bool InstanceValueAt(Instance* instance, const String& name, int frame, String& value);
// The value `name` of the key frame's instance at the key frame's frame.
bool KeyFrameValue(KeyFrame* keyFrame, const String& name, String& value);
// The values `names`, all of one holder, that every one of `instances` shows at `frame`, each
// kMixedValue where they differ; false when the list is empty or one of them lacks the values.
// An instance alive at the player's frame `frame` is read where the views read it.
bool SharedInstanceValues(const std::vector<Pointer<Instance>>& instances, const char* const* names, int count,
                          int frame, QString* texts);

// Whether key frames of `instance` add to its value `name`, so that changing the instance's own
// value moves its whole animation.
bool KeyFramesAddTo(Instance* instance, const String& name);

// Makes `instance` show `value` at `frame`: an accumulating value moves by the difference, with
// its animation; any other is set. False when the instance lacks the value.
bool StoreInstanceNumber(Instance* instance, const String& name, double value, int frame);
// Makes the key frame's instance show `value` at the key frame's frame, and leaves the animation
// from the next key frame on where it was. False when the key frame lacks the value.
bool StoreKeyFrameNumber(KeyFrame* keyFrame, const String& name, double value);
