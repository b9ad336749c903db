// The once-a-frame counter report.
#ifndef VORN3_RENDERER_FRONTEND_FRAMEREPORT_H
#define VORN3_RENDERER_FRONTEND_FRAMEREPORT_H

// Once a frame: the counter lines their r_show settings ask for, then the
// counters start again from 0.
void R_ReportFrameCounters();

#endif
