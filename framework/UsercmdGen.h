#ifndef VORN3_FRAMEWORK_USERCMDGEN_H
#define VORN3_FRAMEWORK_USERCMDGEN_H

// Turns the player's input into one user command per tic.
class axUsercmdGen {
public:
	virtual ~axUsercmdGen() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Builds the command of the current tic; runs on the timer thread.
	virtual void GenerateTicUsercmd() = 0;
	virtual int ButtonState(int key) = 0;
	virtual int KeyState(int key) = 0;
};

extern axUsercmdGen *usercmdGen;

#endif
