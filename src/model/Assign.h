#pragma once
// The setter every model property uses: store the new value, and emit the
// property's change signal only when the value differs from the one held
// (compared with ==, so each type's own equality rules decide). A property
// whose type has no meaningful equality (a list of records) uses replace(),
// which notifies on every assignment. Main thread, like the models.

#include <QObject>

#include <type_traits>
#include <utility>

namespace tolm::model {

// Stores value in member; emits (object->*changed)() when it differed.
// Returns whether it differed.
template <class Object, class T, class U>
bool assign(std::type_identity_t<Object>* object, T& member, U&& value, void (Object::*changed)()) {
    T next(std::forward<U>(value));
    const bool differs = !(next == member);
    member = std::move(next);
    if (differs) emit(object->*changed)();
    return differs;
}

// Stores value in member and emits (object->*changed)() every time.
template <class Object, class T, class U>
void replace(std::type_identity_t<Object>* object, T& member, U&& value, void (Object::*changed)()) {
    member = T(std::forward<U>(value));
    emit(object->*changed)();
}

}  // namespace tolm::model
