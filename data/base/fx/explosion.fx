// A burst: a flash that fades (above the burst, so that it lights the floor
// around it), fire and smoke thrown out, a scorch left on the floor, the bang
// and a shake of the view nearby. The flash fires the fire particles, which
// wait for it otherwise.

fx fx/explosion {
	{
		name		"flash"
		light		"lights/vorn_round", 1.0, 0.8, 0.5, 240
		offset		0, 0, 48
		fire		"burst"
		fadeOut		1.0
		duration	1.0
	}
	{
		name		"burst"
		delay		0.5
		particle	"explosion.prt"
		duration	1.5
	}
	{
		delay		0.05
		decal		"textures/decals/scorch"
		size		96
		duration	0.1
	}
	{
		sound		"explode"
		duration	0.1
	}
	{
		shake		0.4, 2.0, 320, 0, 0
		offset		-10, 0, 0
		duration	0.4
	}
}
