// axClass, the root of every game object, axTypeInfo and the macros that
// declare and define a class with its event table.
#ifndef VORN3_GAME_FRAMEWORK_CLASS_H
#define VORN3_GAME_FRAMEWORK_CLASS_H

#include <cstddef>

#include "game/framework/Event.h"
#include "game/framework/EventCallback.h"
#include "lib/core/Exception.h"
#include "lib/core/Hierarchy.h"

// Gives game objects run-time types, creation through their type record and calls by event. The
// macros define one static axTypeInfo per class, which holds its names, its creation, spawn, save
// and restore functions and its event table. Once the records are numbered, a class test is a
// comparison of numbers, and finding a handler is one index into the event map. The PostEvent and
// ProcessEvent templates turn their arguments into axEventArg records and pass pointers to them
// on: posting copies them into a queued event, processing calls the handler before it returns.
class axClass;
class axTypeInfo;
class axSaveGame;
class axRestoreGame;
class axCmdArgs;

// A member of a derived class is cast to this type, so it may only be called on an object that
// really is of that class.
typedef void (axClass::*classSpawnFunc_t)();
typedef void (axClass::*classSaveFunc_t)(axSaveGame *savefile) const;
typedef void (axClass::*classRestoreFunc_t)(axRestoreGame *savefile);

// Declares what every game class provides: its type record, its creation
// function, its GetType and its event table.
#define CLASS_PROTOTYPE(nameofclass)                                                                                 \
public:                                                                                                              \
	static axTypeInfo Type;                                                                                          \
	static axClass *CreateInstance();                                                                                \
	axTypeInfo *GetType() const override;                                                                            \
	static const axEventCallback eventCallbacks[]

// Defines them; the event rows follow, closed by END_CLASS. A refused
// allocation creates nothing.
#define CLASS_DECLARATION(nameofsuperclass, nameofclass)                                                             \
	axTypeInfo nameofclass::Type(#nameofclass, #nameofsuperclass, nameofclass::eventCallbacks,                       \
		nameofclass::CreateInstance, static_cast<classSpawnFunc_t>(&nameofclass::Spawn),                             \
		static_cast<classSaveFunc_t>(&nameofclass::Save), static_cast<classRestoreFunc_t>(&nameofclass::Restore));   \
	axClass *nameofclass::CreateInstance() {                                                                         \
		try {                                                                                                        \
			return axClass::OnInstanceCreated(new nameofclass);                                                      \
		} catch (const axAllocError &) {                                                                             \
			return nullptr;                                                                                          \
		}                                                                                                            \
	}                                                                                                                \
	axTypeInfo *nameofclass::GetType() const { return &nameofclass::Type; }                                          \
	const axEventCallback nameofclass::eventCallbacks[] = {

// The same for a class that cannot be created: its creation raises a game error.
#define ABSTRACT_DECLARATION(nameofsuperclass, nameofclass)                                                          \
	axTypeInfo nameofclass::Type(#nameofclass, #nameofsuperclass, nameofclass::eventCallbacks,                       \
		nameofclass::CreateInstance, static_cast<classSpawnFunc_t>(&nameofclass::Spawn),                             \
		static_cast<classSaveFunc_t>(&nameofclass::Save), static_cast<classRestoreFunc_t>(&nameofclass::Restore));   \
	axClass *nameofclass::CreateInstance() {                                                                         \
		axClass::AbstractInstance(#nameofclass);                                                                     \
	}                                                                                                                \
	axTypeInfo *nameofclass::GetType() const { return &nameofclass::Type; }                                          \
	const axEventCallback nameofclass::eventCallbacks[] = {

// The trailing comma belongs to the row, so rows follow one another without separators.
#define EVENT(event, function) {&(event), axEventFunc::Bind(&function)},
// The type record keeps only a pointer to the table and no length, so this row with a null event
// marks its end.
#define END_CLASS                                                                                                    \
	{ nullptr, axEventFunc() }                                                                                       \
	}                                                                                                                \
	;

extern const axEventDef EV_Remove;
extern const axEventDef EV_SafeRemove;

// The root of every game object. Objects live in memory counted by the
// registry and cancel their queued events when they are deleted.
class axClass {
public:
	// Written out by hand because CLASS_PROTOTYPE marks GetType as override, and the root has
	// nothing to override.
	static axTypeInfo Type;
	static axClass *CreateInstance();
	// Inside a base constructor or destructor this returns the record of that base, as virtual
	// calls do there, so an event posted at that point is checked against the base's handlers.
	virtual axTypeInfo *GetType() const;
	static const axEventCallback eventCallbacks[];

	// Virtual so that deleting through a base pointer, as the remove command does with an
	// axEntity, runs the destructors of the real class.
	virtual ~axClass();

	// Not virtual: the macros take the address of nameofclass::Spawn, so a class that declares
	// none records the one it inherits, down to this empty one.
	void Spawn() {}
	void CallSpawn();
	bool IsType(const axTypeInfo &c) const;
	const char *GetClassname() const;
	const char *GetSuperclass() const;

	// Found by name like Spawn: a class without its own Save or Restore records the inherited
	// function.
	void Save(axSaveGame *) const {}
	void Restore(axRestoreGame *) {}

	bool RespondsTo(const axEventDef &ev) const;

	// Posting: queued for delay milliseconds or seconds later.
	bool PostEventMS(const axEventDef *ev, int time) { return PostEventArgs(ev, time, 0, nullptr); }
	// The call without arguments has its own overload above, since an empty pack would give the
	// records array no elements.
	template <class... Args>
	bool PostEventMS(const axEventDef *ev, int time, const Args &...args) {
		static_assert(sizeof...(Args) <= D_EVENT_MAXARGS, "at most 8 event arguments");
		// The records live only until this call returns. That is enough, because axEvent::Alloc
		// copies what they hold or point to into the event.
		const axEventArg records[] = {axEventArg(args)...};
		const axEventArg *pointers[D_EVENT_MAXARGS];
		PointAt(records, static_cast<int>(sizeof...(Args)), pointers);
		return PostEventArgs(ev, time, static_cast<int>(sizeof...(Args)), pointers);
	}
	// A delay under one millisecond becomes 0: 0.0005 seconds gives 0.5, which truncates to 0 and
	// is due at the current game time.
	bool PostEventSec(const axEventDef *ev, float time) { return PostEventArgs(ev, SecToMsec(time), 0, nullptr); }
	template <class... Args>
	bool PostEventSec(const axEventDef *ev, float time, const Args &...args) {
		return PostEventMS(ev, SecToMsec(time), args...);
	}

	// Processing at once.
	bool ProcessEvent(const axEventDef *ev) { return ProcessEventArgs(ev, 0, nullptr); }
	// Nothing is copied to a queue here: a handler that takes a vector or string gets the caller's
	// own pointer, valid because it runs before this returns.
	template <class... Args>
	bool ProcessEvent(const axEventDef *ev, const Args &...args) {
		static_assert(sizeof...(Args) <= D_EVENT_MAXARGS, "at most 8 event arguments");
		const axEventArg records[] = {axEventArg(args)...};
		const axEventArg *pointers[D_EVENT_MAXARGS];
		PointAt(records, static_cast<int>(sizeof...(Args)), pointers);
		return ProcessEventArgs(ev, static_cast<int>(sizeof...(Args)), pointers);
	}
	// Returns false when the class has no handler. The argument count and types must match the
	// event's format, or CopyArgs raises a game error.
	bool ProcessEventArgs(const axEventDef *ev, int numargs, const axEventArg **args);
	// Takes one word per argument, already checked and in order; the event queue calls it
	// directly. It returns false only without a handler: on a shape mismatch it warns, skips the
	// call and still returns true.
	bool ProcessEventArgPtr(const axEventDef *ev, const eventWord_t *data);
	// Returns false when the event system is not running or the class has no handler. On a client
	// past startup it returns true without queuing anything unless the object is an axThread, so
	// true does not prove that an event is waiting.
	bool PostEventArgs(const axEventDef *ev, int time, int numargs, const axEventArg **args);

	void CancelEvents(const axEventDef *ev);

	void Event_Remove();
	void Event_SafeRemove();

	// Memory prefixed with its size, so the counters follow every object.
	void *operator new(size_t size);
	void operator delete(void *ptr);
	void *operator new[](size_t size);
	void operator delete[](void *ptr);

	static void InitClasses();
	static void ShutdownClasses();
	static axTypeInfo *FindType(const char *name);
	static axTypeInfo *FindTypeByNumber(int typeNum);
	static axClass *CreateInstanceByName(const char *name);
	static int GetNumTypes();
	static int GetTypeNumBits();
	static int GetClassMemoryUsed();
	static int GetClassObjectCount();
	static bool IsInitialized();

	static void DisplayInfo_f(const axCmdArgs &args);
	static void ListClasses_f(const axCmdArgs &args);

	// CLASS_DECLARATION passes each new object through here; it comes back unchanged as an axClass
	// pointer.
	static axClass *OnInstanceCreated(axClass *object) { return object; }
	// Being noreturn lets the CreateInstance of ABSTRACT_DECLARATION end without a return
	// statement.
	[[noreturn]] static void AbstractInstance(const char *name);

	// Seconds to milliseconds in single precision, truncated toward zero.
	static int SecToMsec(float seconds) { return static_cast<int>(seconds * 1000.0f); }

private:
	// Fills only the first num pointers and leaves the rest unset, so the receiver must not read
	// past the count passed with them.
	static void PointAt(const axEventArg *records, int num, const axEventArg **pointers) {
		for (int i = 0; i < num; i++) {
			pointers[i] = &records[i];
		}
	}
	classSpawnFunc_t CallSpawnFunc(axTypeInfo *cls);
};

// The type record of one game class, registered while static objects are
// constructed and numbered in class-tree order by InitClasses.
class axTypeInfo {
public:
	// Both names are the macro arguments as text. The base class is given by name, and super
	// starts out null.
	const char *classname;
	const char *superclass;
	axClass *(*CreateInstance)();
	classSpawnFunc_t spawnFunc;
	classSaveFunc_t saveFunc;
	classRestoreFunc_t restoreFunc;
	const axEventCallback *eventCallbacks;
	// Indexed by event number, where a null entry means no handler. It starts as a null pointer,
	// so RespondsTo and event processing need it filled first.
	axEventFunc *eventMap = nullptr;
	axTypeInfo *super = nullptr;
	axTypeInfo *next = nullptr;
	bool ownsEventMap = false;
	// Until numbering, typeNum and lastChild are 0 in every record, so IsType would answer true
	// for any pair of classes.
	int typeNum = 0;
	int lastChild = 0;
	axHierarchy<axTypeInfo> node;

	axTypeInfo(const char *classname, const char *superclass, const axEventCallback *eventCallbacks,
		axClass *(*CreateInstance)(), classSpawnFunc_t spawnFunc, classSaveFunc_t saveFunc,
		classRestoreFunc_t restoreFunc);
	~axTypeInfo();

	// GetType hands out the address of the one record as the class's identity, which a copy would
	// not share.
	axTypeInfo(const axTypeInfo &) = delete;
	axTypeInfo &operator=(const axTypeInfo &) = delete;

	void Init();
	void Shutdown();

	// A class and its descendants hold one unbroken run of numbers, from typeNum to lastChild. If
	// a class is 3 and its last descendant 7, a type numbered 5 passes and 8 fails; the class
	// itself passes too.
	bool IsType(const axTypeInfo &superclass) const {
		return typeNum >= superclass.typeNum && typeNum <= superclass.lastChild;
	}
	bool RespondsTo(const axEventDef &ev) const { return !eventMap[ev.GetEventNum()].IsNull(); }
};

// Goes through the virtual GetType, so a base pointer tests the real class of the object.
inline bool axClass::IsType(const axTypeInfo &superclass) const {
	return GetType()->IsType(superclass);
}

inline bool axClass::RespondsTo(const axEventDef &ev) const {
	return GetType()->RespondsTo(ev);
}

#endif
