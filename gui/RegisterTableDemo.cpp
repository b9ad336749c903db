// A window's registers in a demo.
#include "framework/DemoFile.h"
#include "gui/RegisterTable.h"

// Stores a window's registers in a demo and rebuilds them from it, without the variables they
// drive. The writer and reader must agree on field order and widths, since nothing in the record
// labels its fields. The reader checks each entry before building a register and gives up the
// whole table if one fails.
void axRegisterTable::WriteToDemo(axDemoFile *demo) const {
	demo->WriteInt(regs.Num());
	for (int i = 0; i < regs.Num(); i++) {
		const axRegister *reg = regs[i];
		demo->WriteBool(reg->enabled);
		demo->WriteShort(reg->type);
		demo->WriteInt(reg->regCount);
		// Four indexes are written whatever the component count, which keeps the numeric part of
		// each entry at a fixed layout.
		for (int j = 0; j < 4; j++) {
			demo->WriteUnsignedShort(reg->regs[j]);
		}
		demo->WriteHashString(reg->name.Text());
	}
}

bool axRegisterTable::ReadFromDemo(axDemoFile *demo) {
	Reset();
	int count = 0;
	demo->ReadInt(count);
	for (int i = 0; i < count && !demo->ReachedEnd(); i++) {
		bool enabled = false;
		short type = 0;
		int regCount = 0;
		unsigned short index[4] = {};
		demo->ReadBool(enabled);
		demo->ReadShort(type);
		demo->ReadInt(regCount);
		for (int j = 0; j < 4; j++) {
			demo->ReadUnsignedShort(index[j]);
		}
		// The type picks the component count, and the indexes index the
		// shared registers.
		bool sound = !demo->ReachedEnd() && type >= 0 && type < axRegister::NUMTYPES &&
					 regCount == axRegister::REGCOUNT[type];
		for (int j = 0; j < 4; j++) {
			sound = sound && index[j] < MAX_EXPRESSION_REGISTERS;
		}
		if (!sound) {
			break;
		}
		axRegister *reg = new axRegister(demo->ReadHashString(), type);
		reg->enabled = enabled;
		for (int j = 0; j < 4; j++) {
			reg->regs[j] = index[j];
		}
		regHash.Add(NameKey(reg->name.Text()), regs.Append(reg));
	}
	// The count test catches a loop that stopped early and also a negative count: -1 runs no
	// iterations, and 0 registers do not equal -1. The end test catches a last entry whose name
	// was cut short.
	if (demo->ReachedEnd() || regs.Num() != count) {
		Reset();
		return false;
	}
	return true;
}
