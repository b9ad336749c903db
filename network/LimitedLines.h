// Net_PrintLimited, for the lines a hostile sender draws one a datagram.
#ifndef VORN3_NETWORK_LIMITEDLINES_H
#define VORN3_NETWORK_LIMITEDLINES_H

#include "lib/core/Lib.h"
#include "platform/NetAdr.h"

// How long a line printed for a source holds back its like.
constexpr int LIMITED_LINE_MSEC = 10000;

// Printf of the line, unless a line of the same format was printed for the
// source (its port aside) within LIMITED_LINE_MSEC: then it is only counted,
// and the next one printed ends with the number held back. A flood of
// forged datagrams so draws one line per source and period, not one each.
void Net_PrintLimited(const netadr_t &source, const char *format, ...) AX_PRINTF_LIKE(2, 3);
// "ADDRESS: bad message", the refusal of a message that does not read whole.
void Net_PrintBadMessage(const netadr_t &source);
// Forgets the lines printed, as at the program's start.
void Net_ClearLimitedLines();

#endif
