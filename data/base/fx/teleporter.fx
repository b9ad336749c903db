// A teleporter's arrival: a blue glow that comes up and goes, and its hum.

fx fx/teleporter {
	{
		light		"lights/vorn_round", 0.4, 0.6, 1.0, 160
		offset		0, 0, 32
		fadeIn		0.3
		duration	0.6
	}
	{
		sound		"teleporter"
		duration	0.5
	}
}
