#include "framework/UsercmdGen.h"

// The least form: no buttons are bound yet, so no key drives a button and
// the tic's command stays empty.
class axUsercmdGenLocal : public axUsercmdGen {
public:
	void Init() override {}
	void Shutdown() override {}
	void GenerateTicUsercmd() override {}
	int ButtonState(int) override { return 0; }
	int KeyState(int) override { return 0; }
};

static axUsercmdGenLocal usercmdGenLocal;
axUsercmdGen *usercmdGen = &usercmdGenLocal;
