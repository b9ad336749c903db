// The class registry: axTypeInfo records, numbering the class tree, type
// lookups, counted game-object memory and the event tables' callbacks.
#include "game/framework/Class.h"

#include <cstdint>

#include "game/GameWorld.h"
#include "lib/core/Heap.h"
#include "lib/core/List.h"

const axEventDef EV_Remove("<immediateremove>", nullptr);
const axEventDef EV_SafeRemove("remove", nullptr);

// The registry. typeList and classHierarchy are constant-initialised, so
// records constructed in any order during static initialisation find them.
static axTypeInfo *typeList = nullptr;
static axHierarchy<axTypeInfo> classHierarchy;
static axList<axTypeInfo *> types(1);
static axList<axTypeInfo *> typeNums(1);
static bool classesInitialized = false;
static int typeNumBits = 0;
static int eventCallbackMemory = 0;
static int classMemoryUsed = 0;
static int classObjectCount = 0;

// Game objects carry their block size in front of them; 16 bytes rather than
// 4 keep the object itself 16-byte aligned.
static const int CLASS_MEMORY_PREFIX = 16;

axTypeInfo::axTypeInfo(const char *classname, const char *superclass, const axEventCallback *eventCallbacks,
	axClass *(*CreateInstance)(), classSpawnFunc_t spawnFunc, classSaveFunc_t saveFunc, classRestoreFunc_t restoreFunc)
	: classname(classname), superclass(superclass), CreateInstance(CreateInstance), spawnFunc(spawnFunc),
	  saveFunc(saveFunc), restoreFunc(restoreFunc), eventCallbacks(eventCallbacks) {
	super = axClass::FindType(superclass);

	// Subclasses registered before this record find their superclass now.
	for (axTypeInfo *type = typeList; type; type = type->next) {
		if (!type->super && axStr::Compare(type->superclass, classname) == 0 &&
			axStr::Compare(type->classname, "axClass") != 0) {
			type->super = this;
		}
	}

	axTypeInfo **insert = &typeList;
	while (*insert && axStr::Compare((*insert)->classname, classname) <= 0) {
		insert = &(*insert)->next;
	}
	next = *insert;
	*insert = this;
}

axTypeInfo::~axTypeInfo() {
	Shutdown();
}

void axTypeInfo::Init() {
	if (eventMap) {
		return;
	}
	if (super && !super->eventMap) {
		super->Init();
	}

	node.SetOwner(this);
	node.ParentTo(super ? super->node : classHierarchy);
	for (axTypeInfo *c = super; c; c = c->super) {
		c->lastChild++;
	}

	if (super && (!eventCallbacks || !eventCallbacks[0].event)) {
		eventMap = super->eventMap;
		return;
	}

	ownsEventMap = true;
	const int num = axEventDef::NumEventCommands();
	eventMap = new axEventFunc[num > 0 ? num : 1];
	eventCallbackMemory += static_cast<int>(sizeof(axEventFunc)) * num;
	bool *set = new bool[num > 0 ? num : 1]();
	// The most derived class wins; within one table the first row wins.
	for (const axTypeInfo *c = this; c; c = c->super) {
		for (const axEventCallback *row = c->eventCallbacks; row && row->event; row++) {
			const int ev = row->event->GetEventNum();
			if (!set[ev]) {
				set[ev] = true;
				eventMap[ev] = row->function;
			}
		}
	}
	delete[] set;
}

void axTypeInfo::Shutdown() {
	if (ownsEventMap) {
		delete[] eventMap;
	}
	eventMap = nullptr;
	ownsEventMap = false;
	typeNum = 0;
	lastChild = 0;
}

void axClass::InitClasses() {
	gameLocal.Printf("Initializing class hierarchy\n");
	if (classesInitialized) {
		gameLocal.Printf("...already initialized\n");
		return;
	}

	for (axTypeInfo *c = typeList; c; c = c->next) {
		if (!c->eventMap) {
			c->Init();
		}
	}

	int num = 0;
	for (axTypeInfo *c = classHierarchy.GetChild(); c; c = c->node.GetNext()) {
		c->typeNum = num;
		c->lastChild += num;
		num++;
	}

	typeNumBits = 0;
	for (int n = num; n; n >>= 1) {
		typeNumBits++;
	}

	types.SetGranularity(1);
	types.SetNum(num);
	typeNums.SetGranularity(1);
	typeNums.SetNum(num);
	num = 0;
	for (axTypeInfo *c = typeList; c; c = c->next, num++) {
		types[num] = c;
		typeNums[c->typeNum] = c;
	}

	classesInitialized = true;
	gameLocal.Printf("...%i classes, %i bytes for event callbacks\n", types.Num(), eventCallbackMemory);
}

void axClass::ShutdownClasses() {
	for (axTypeInfo *c = typeList; c; c = c->next) {
		c->Shutdown();
	}
	types.Clear();
	typeNums.Clear();
	// The next start counts its own maps: a sum over starts outgrows an int.
	eventCallbackMemory = 0;
	classesInitialized = false;
}

axTypeInfo *axClass::FindType(const char *name) {
	if (classesInitialized) {
		int min = 0;
		int max = types.Num() - 1;
		while (min <= max) {
			const int mid = (min + max) / 2;
			const int order = axStr::Compare(types[mid]->classname, name);
			if (order == 0) {
				return types[mid];
			}
			if (order > 0) {
				max = mid - 1;
			} else {
				min = mid + 1;
			}
		}
		return nullptr;
	}
	for (axTypeInfo *c = typeList; c; c = c->next) {
		if (axStr::Compare(c->classname, name) == 0) {
			return c;
		}
	}
	return nullptr;
}

axTypeInfo *axClass::FindTypeByNumber(int typeNum) {
	if (classesInitialized) {
		return typeNum >= 0 && typeNum < typeNums.Num() ? typeNums[typeNum] : nullptr;
	}
	for (axTypeInfo *c = typeList; c; c = c->next) {
		if (c->typeNum == typeNum) {
			return c;
		}
	}
	return nullptr;
}

axClass *axClass::CreateInstanceByName(const char *name) {
	const axTypeInfo *type = FindType(name);
	return type ? type->CreateInstance() : nullptr;
}

int axClass::GetNumTypes() { return types.Num(); }
int axClass::GetTypeNumBits() { return typeNumBits; }
int axClass::GetClassMemoryUsed() { return classMemoryUsed; }
int axClass::GetClassObjectCount() { return classObjectCount; }
bool axClass::IsInitialized() { return classesInitialized; }

void axClass::AbstractInstance(const char *name) {
	gameLocal.Error("Cannot instanciate abstract class %s.", name);
}

// The root's record, written out: it has no superclass to override from.
axTypeInfo axClass::Type("axClass", "NULL", axClass::eventCallbacks, axClass::CreateInstance,
	&axClass::Spawn, &axClass::Save, &axClass::Restore);

axClass *axClass::CreateInstance() {
	AbstractInstance("axClass");
}

axTypeInfo *axClass::GetType() const {
	return &axClass::Type;
}

const axEventCallback axClass::eventCallbacks[] = {
	EVENT(EV_Remove, axClass::Event_Remove)
	EVENT(EV_SafeRemove, axClass::Event_SafeRemove)
END_CLASS

axClass::~axClass() {
	axEvent::CancelEvents(this);
}

const char *axClass::GetClassname() const {
	return GetType()->classname;
}

const char *axClass::GetSuperclass() const {
	return GetType()->superclass;
}

void axClass::CallSpawn() {
	CallSpawnFunc(GetType());
}

// Root first; a spawn step inherited unchanged runs once.
classSpawnFunc_t axClass::CallSpawnFunc(axTypeInfo *cls) {
	if (cls->super) {
		const classSpawnFunc_t func = CallSpawnFunc(cls->super);
		if (func == cls->spawnFunc) {
			return func;
		}
	}
	(this->*cls->spawnFunc)();
	return cls->spawnFunc;
}

void axClass::CancelEvents(const axEventDef *ev) {
	axEvent::CancelEvents(this, ev);
}

void axClass::Event_Remove() {
	delete this;
}

void axClass::Event_SafeRemove() {
	PostEventMS(&EV_Remove, 0);
}

static void *AllocClassMemory(size_t size) {
	const int total = static_cast<int>(size) + CLASS_MEMORY_PREFIX;
	unsigned char *block = static_cast<unsigned char *>(Mem_AllocAligned(total));
	if (!block) {
		throw axAllocError("axClass::operator new: allocation refused");
	}
	*reinterpret_cast<int32_t *>(block) = total;
	classMemoryUsed += total;
	classObjectCount++;
	return block + CLASS_MEMORY_PREFIX;
}

static void FreeClassMemory(void *ptr) {
	if (!ptr) {
		return;
	}
	unsigned char *block = static_cast<unsigned char *>(ptr) - CLASS_MEMORY_PREFIX;
	classMemoryUsed -= *reinterpret_cast<int32_t *>(block);
	classObjectCount--;
	Mem_FreeAligned(block);
}

void *axClass::operator new(size_t size) { return AllocClassMemory(size); }
void axClass::operator delete(void *ptr) { FreeClassMemory(ptr); }
void *axClass::operator new[](size_t size) { return AllocClassMemory(size); }
void axClass::operator delete[](void *ptr) { FreeClassMemory(ptr); }

void axClass::DisplayInfo_f(const axCmdArgs &) {
	gameLocal.Printf("Class memory status: %i bytes allocated in %i objects\n", classMemoryUsed, classObjectCount);
}

void axClass::ListClasses_f(const axCmdArgs &) {
	gameLocal.Printf("%-24s %-24s %-6s %-6s\n", "Classname", "Superclass", "Type", "Subclasses");
	gameLocal.Printf("----------------------------------------------------------------------\n");
	for (int i = 0; i < types.Num(); i++) {
		const axTypeInfo *type = types[i];
		gameLocal.Printf("%-24s %-24s %6d %6d\n", type->classname, type->superclass, type->typeNum,
			type->lastChild - type->typeNum);
	}
	gameLocal.Printf("...%d classes\n", types.Num());
}
