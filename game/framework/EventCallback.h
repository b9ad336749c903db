// The member-function values event tables hold and the templates that call
// them with argument words in the handler's own parameter types.
#ifndef VORN3_GAME_FRAMEWORK_EVENTCALLBACK_H
#define VORN3_GAME_FRAMEWORK_EVENTCALLBACK_H

#include <cstring>
#include <type_traits>
#include <utility>

#include "game/framework/EventArgs.h"

class axClass;
class axEventDef;

// A member function of a game class held as a value: equal to another when
// both name the same function with the same object adjustment (all null
// values are equal). Calling one through an object reaches the object's
// override of a virtual function.
typedef void (axClass::*eventCallback_t)();

namespace axEventCallDetail {

// Turns an argument word into the parameter type of a handler.
template <class T> struct Param;
template <> struct Param<int> {
	static constexpr bool isFloat = false;
	static int Get(eventWord_t word) { return static_cast<int>(word); }
};
template <> struct Param<float> {
	static constexpr bool isFloat = true;
	static float Get(eventWord_t word) { return EventWordToFloat(word); }
};
template <> struct Param<axVec3> {
	static constexpr bool isFloat = false;
	static const axVec3 &Get(eventWord_t word) { return *reinterpret_cast<const axVec3 *>(word); }
};
template <> struct Param<const char *> {
	static constexpr bool isFloat = false;
	static const char *Get(eventWord_t word) { return reinterpret_cast<const char *>(word); }
};
template <> struct Param<axEntity *> {
	static constexpr bool isFloat = false;
	static axEntity *Get(eventWord_t word) { return reinterpret_cast<axEntity *>(word); }
};
template <> struct Param<axTraceResult *> {
	static constexpr bool isFloat = false;
	static axTraceResult *Get(eventWord_t word) { return reinterpret_cast<axTraceResult *>(word); }
};

template <class T> using Decayed = Param<std::remove_cv_t<std::remove_reference_t<T>>>;

// The call shape of a parameter list: bit 8 + n for n parameters, bit i for a
// float parameter i.
template <class... Args> constexpr int Shape() {
	constexpr bool floats[] = {Decayed<Args>::isFloat..., false};
	int shape = 1 << (8 + sizeof...(Args));
	for (unsigned i = 0; i < sizeof...(Args); i++) {
		shape |= floats[i] ? (1 << i) : 0;
	}
	return shape;
}

template <class... Args, size_t... I>
void Call(axClass *object, eventCallback_t function, const eventWord_t *words, std::index_sequence<I...>) {
	void (axClass::*typed)(Args...);
	std::memcpy(&typed, &function, sizeof(typed));
	(object->*typed)(Decayed<Args>::Get(words[I])...);
}

template <class... Args>
void Invoke(axClass *object, eventCallback_t function, const eventWord_t *words) {
	Call<Args...>(object, function, words, std::index_sequence_for<Args...>());
}

}

// A handler of an event: the member function, the adaptor that calls it with
// its parameter types from argument words, and its call shape.
struct axEventFunc {
	typedef void (*invoke_t)(axClass *object, eventCallback_t function, const eventWord_t *words);

	eventCallback_t function = nullptr;
	invoke_t invoke = nullptr;
	int shape = 0;

	bool IsNull() const { return function == nullptr; }

	template <class C, class... Args>
	static axEventFunc Bind(void (C::*handler)(Args...)) {
		static_assert(sizeof...(Args) <= D_EVENT_MAXARGS, "an event handler takes at most 8 arguments");
		axEventFunc func;
		// Member functions of one class hierarchy share one representation;
		// the value is kept untyped and typed again by the adaptor.
		void (axClass::*const typed)(Args...) = static_cast<void (axClass::*)(Args...)>(handler);
		static_assert(sizeof(typed) == sizeof(eventCallback_t), "member function values share one size");
		std::memcpy(&func.function, &typed, sizeof(typed));
		func.invoke = &axEventCallDetail::Invoke<Args...>;
		func.shape = axEventCallDetail::Shape<Args...>();
		return func;
	}
};

// One row of a class's event table; a table ends with a row whose event is null.
struct axEventCallback {
	const axEventDef *event;
	axEventFunc function;
};

#endif
