// The list window: rows read from the state, tabbed columns of text and
// icons, selection, scrolling and double clicks.
#include "gui/ListWindow.h"

#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "gui/GuiDrawContext.h"
#include "gui/SliderWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/WindowScrollBar.h"
#include "lib/math/Math.h"
#include "lib/text/Lexer.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"
#include "platform/Sys.h"
#include "renderer/material/Material.h"

namespace {

// Shows the rows that the GUI state holds under the list's name and writes the user's selection
// back there. The definition's tab strings are parsed into columns once it has been read, and
// UpdateList then rebuilds the rows, the scroll range and the selection on activation and on each
// state change. HandleEvent turns clicks, keys and typed letters into a new selection, scrolls to
// it, and only then stores it in the state. topRow and the scroll bar's value describe the same
// position, so code that moves one has to carry it over to the other.
constexpr int TAB_TEXT_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH;

// A click on a selected row this soon after the one that selected it is a double click.
constexpr int DOUBLE_CLICK_MS = 299;
constexpr int TYPE_AHEAD_MS = 1000;

// The tokens of a tab text other than ",", each read by the function.
template <typename Read> void ReadTabText(const axStr &text, const char *sourceName, Read read) {
	if (!text.Length()) {
		return;
	}
	axParser src(text.Text(), text.Length(), sourceName, TAB_TEXT_FLAGS);
	axToken token;
	while (src.ReadToken(&token)) {
		if (token == ",") {
			continue;
		}
		// The reader gets the parser as well, so that it can take further tokens belonging to the
		// same entry.
		read(src, token);
	}
}

void ReadInts(const axStr &text, const char *sourceName, axList<int> &out) {
	ReadTabText(text, sourceName, [&out](axParser &, const axToken &token) { out.Append(atoi(token.Text())); });
}

// Where an icon of the size starts in a span: aligned 0 first, 1 centred, 2 last.
float AlignIn(float start, float span, float size, int align) {
	// With start 10, span 40 and size 16, centred gives 22 and last gives 34.
	if (align == 1) {
		return start + span / 2 - size / 2;
	}
	if (align == 2) {
		return start + span - size;
	}
	return start;
}

// The number as "%i" writes it, without the formatter's cost.
void AppendDecimal(axStr &text, int number) {
	char digits[12];
	int n = 0;
	// Digits come out lowest first and are appended in reverse: 305 is gathered as 5, 0, 3. The
	// loop body runs once even for 0, which yields "0". The number must not be negative.
	do {
		digits[n++] = static_cast<char>('0' + number % 10);
		number /= 10;
	} while (number > 0);
	while (n > 0) {
		text += digits[--n];
	}
}

} // namespace

axListWindow::axListWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui)
	: axWindow(context, ui), tabInfo(16), iconTable(256), items(16) {
	scroller = new axSliderWindow(context, ui);
}

axListWindow::~axListWindow() {
	// Until the definition is read the scroll bar is nobody's child.
	if (scroller && children.FindIndex(scroller) < 0) {
		delete scroller;
	}
}

bool axListWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "horizontal")) {
		horizontal = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "listname")) {
		ParseString(src, listName);
	} else if (!axStr::CompareNoCase(varName, "tabstops")) {
		ParseString(src, tabStopStr);
	} else if (!axStr::CompareNoCase(varName, "tabaligns")) {
		ParseString(src, tabAlignStr);
	} else if (!axStr::CompareNoCase(varName, "multipleSel")) {
		multipleSel = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "tabvaligns")) {
		ParseString(src, tabVAlignStr);
	} else if (!axStr::CompareNoCase(varName, "tabTypes")) {
		ParseString(src, tabTypeStr);
	} else if (!axStr::CompareNoCase(varName, "tabIconSizes")) {
		ParseString(src, tabIconSizeStr);
	} else if (!axStr::CompareNoCase(varName, "tabIconVOffset")) {
		ParseString(src, tabIconVOffsetStr);
	} else if (!axStr::CompareNoCaseN(varName, "mtr_", 4)) {
		axStr materialName;
		ParseString(src, materialName);
		const axMaterial *material = declManager->FindMaterial(materialName.Text());
		material->SetImageClassifications(1);
		if (!material->IsDefaulted()) {
			material->SetSort(-2.0f);
		}
		// The key is the whole variable name with its mtr_ prefix, so a cell in an icon column has
		// to hold that full name.
		iconTable.Set(varName, material);
	} else {
		return axWindow::ParseInternalVar(varName, src);
	}
	return true;
}

void axListWindow::PostParse() {
	axWindow::PostParse();
	CreateScrollBar(horizontal);
	// Built after parsing, so the tab strings may stand in any order in the definition.
	BuildTabs();
	flags |= WINDOW_CANFOCUS;
}

void axListWindow::BuildTabs() {
	axList<int> stops, aligns, valigns, types;
	axList<axVec2> iconSizes;
	axList<float> iconOffsets;
	ReadInts(tabTypeStr, "tabtypes", types);
	ReadTabText(tabIconSizeStr, "tabiconsizes", [&iconSizes](axParser &src, const axToken &token) {
		// An entry is written as "16,32": the token already read is the width, the comma is
		// skipped here, and the next token is the height. The comma between two entries is dropped
		// by ReadTabText.
		axToken skipped, height;
		src.ReadToken(&skipped);
		src.ReadToken(&height);
		iconSizes.Append(axVec2(static_cast<float>(atoi(token.Text())), static_cast<float>(atoi(height.Text()))));
	});
	ReadTabText(tabIconVOffsetStr, "tabiconvoffsets", [&iconOffsets](axParser &, const axToken &token) {
		iconOffsets.Append(static_cast<float>(atof(token.Text())));
	});
	ReadInts(tabVAlignStr, "tabvaligns", valigns);
	ReadInts(tabAlignStr, "tabaligns", aligns);
	ReadInts(tabStopStr, "tabstops", stops);
	tabInfo.Clear();
	for (int i = 0; i < stops.Num(); i++) {
		axListTab tab;
		tab.x = stops[i];
		// A column ends 4 units before the next one starts. Stops 0, 100 and 180 give widths 96,
		// 76 and -1.
		tab.w = i + 1 < stops.Num() ? stops[i + 1] - stops[i] - 4 : -1;
		// Alignments count only when there is one for each stop; otherwise every column falls back
		// to 0. The other settings are filled in column by column as far as they go.
		tab.align = aligns.Num() == stops.Num() ? aligns[i] : 0;
		tab.valign = i < valigns.Num() ? valigns[i] : 0;
		tab.type = i < types.Num() ? types[i] : 0;
		tab.iconSize = i < iconSizes.Num() ? iconSizes[i] : axVec2(0, 0);
		tab.iconVOffset = i < iconOffsets.Num() ? iconOffsets[i] : 0.0f;
		tabInfo.Append(tab);
	}
}

void axListWindow::CreateScrollBar(bool horizontalBar) {
	scrollBarSize = GUI_SetupScrollBar(this, scroller, horizontalBar);
}

int axListWindow::RowHeight() {
	// The height is measured with this window's font, so that font has to be selected first.
	SelectOwnFont();
	const int height = dc->MaxGlyphHeight(textScale);
	return height > 0 ? height : 1;
}

void axListWindow::SelectOnly(int row) {
	selection.Clear();
	selection.Append(row);
}

void axListWindow::Deselect(int row) {
	const int at = selection.FindIndex(row);
	if (at >= 0) {
		selection.RemoveIndex(at);
	}
}

void axListWindow::AddSelection(int row) { selection.Append(row); }

// An empty selection answers 0, the same as row 0; callers that must tell them apart look at
// selection.Num().
int axListWindow::FirstSelected() const { return selection.Num() ? selection[0] : 0; }

bool axListWindow::IsSelected(int row) const { return selection.FindIndex(row) >= 0; }

void axListWindow::UpdateList() {
	const axDict &state = gui->StateDict();
	// Rows are copied over the ones held: a list read again each state
	// change neither regrows nor reallocates its texts.
	axStr key(listName);
	key += "_item_";
	const int prefixLength = key.Length();
	int count = 0;
	for (int i = 0; i < MAX_LIST_ITEMS; i++) {
		// Cuts the last number off again, so one string serves for all the keys.
		key.CapLength(prefixLength);
		AppendDecimal(key, i);
		const axKeyValue *row = state.FindKey(key.Text());
		// A missing key ends the list, while an empty value is only passed over. Keys blanked by a
		// list that shrank therefore add no rows.
		if (!row) {
			break;
		}
		if (!row->GetValue().Length()) {
			continue;
		}
		if (count < items.Num()) {
			items[count] = row->GetValue();
		} else {
			items.Append(row->GetValue());
		}
		count++;
	}
	if (count < items.Num()) {
		items.SetNum(count);
	}
	const int fit = axMath::TruncateToInt(textRect.h / static_cast<float>(RowHeight()));
	// With 20 rows of which 8 fit, the range is 0 to 13. When there is room to spare the high end
	// is 0, which Draw and HandleEvent take to mean that no scrolling is needed.
	if (fit <= count) {
		scroller->SetRange(0.0f, static_cast<float>(count - fit + 1), 1.0f);
	} else {
		scroller->SetRange(0.0f, 0.0f, 1.0f);
	}
	// Only the first selection key is read back, so an update reduces a multiple selection to one
	// row. Without the key, row 0 is selected.
	SelectOnly(state.GetInt(axStr::FormatRotating("%s_sel_0", listName.Text()), "0"));
	float value = scroller->GetValue();
	// The upper bound goes first: with no rows it gives -1, which the next test raises to 0.
	if (value > static_cast<float>(count - 1)) {
		value = static_cast<float>(count - 1);
	}
	if (value < 0.0f) {
		value = 0.0f;
	}
	scroller->SetValue(value);
	topRow = axMath::TruncateToInt(value);
	lastClickTime = 0;
	lastTypeTime = 0;
	typedPrefix.Empty();
}

void axListWindow::StateChanged(bool) { UpdateList(); }

void axListWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	if (activate) {
		UpdateList();
	}
}

// The scroll bar leads here, and its value becomes the top row. HandleEvent goes the other way and
// sets the value from topRow.
void axListWindow::BuddyNotify(axWindow *) { topRow = axMath::TruncateToInt(scroller->GetValue()); }

void axListWindow::ClampTopRow() {
	if (topRow > items.Num() - 1) {
		topRow = items.Num() - 1;
	}
	if (topRow < 0) {
		topRow = 0;
	}
}

void axListWindow::Draw(int, float, float) {
	const float lineHeight = static_cast<float>(RowHeight());
	float bottom = textRect.y + textRect.h;
	axRectangle r = textRect;
	// Room for the scroll bar is given up only while there is something to scroll: height for a
	// horizontal bar, width for a vertical one.
	if (scroller->GetHigh() > 0.0f) {
		if (horizontal) {
			bottom -= scrollBarSize;
		} else {
			r.w -= scrollBarSize;
		}
	}
	const float cx = gui->CursorX();
	const float cy = gui->CursorY();
	if (noEvents || !Contains(cx, cy)) {
		hovered = false;
	}
	// The scroll bar may have stepped past either end since the last update.
	ClampTopRow();
	for (int row = topRow; row < items.Num(); row++) {
		if (IsSelected(row)) {
			dc->DrawFilledRect(r.x, r.y + 3, r.w, lineHeight, borderColor.Value());
			if (flags & WINDOW_FOCUS) {
				const axVec4 &border = borderColor.Value();
				dc->DrawRect(r.x, r.y + 3, r.w, lineHeight, 1, axVec4(border.x, border.y, border.z, 1));
			}
		}
		// The hover area starts one unit down and is one unit shorter, so neighbouring rows do not
		// overlap. With a line height of 12 the rows cover 1 to 12, then 13 to 24.
		const bool hoverRow =
			hovered && !noEvents && RectContains(axRectangle(r.x, r.y + 1, r.w, lineHeight - 1), cx, cy);
		const axVec4 &color = hoverRow ? hoverColor.Value() : foreColor.Value();
		DrawRow(items[row].Text(), axRectangle(r.x, r.y, r.w, lineHeight + 3), color, lineHeight);
		r.y += lineHeight;
		// Tested after the step, so a row that starts above the bottom is still drawn when only
		// part of it fits. In a height of 100 with lines of 30, the row at 90 is the last.
		if (r.y > bottom) {
			break;
		}
	}
}

void axListWindow::DrawRow(const char *row, const axRectangle &rowRect, const axVec4 &color, float lineHeight) {
	if (!tabInfo.Num()) {
		dc->DrawTextInRect(row, textScale, 0, color, rowRect, false, -1);
		return;
	}
	const int length = static_cast<int>(strlen(row));
	axStr piece;
	int start = 0;
	// Each turn takes the text up to the next tab. "ab\tc" gives "ab", then "c" from offset 3, and
	// start becomes 5, past the length of 4. A tab at the very end opens no further column, and an
	// empty row draws nothing.
	for (int t = 0; start < length; t++) {
		if (t >= tabInfo.Num()) {
			axLib::common->Warning("axListWindow::Draw: gui '%s' window '%s' tabInfo.Num() exceeded",
				gui->GetSourceFile(), name.Text());
			break;
		}
		const char *tabChar = strchr(row + start, '\t');
		const int end = tabChar ? static_cast<int>(tabChar - row) : length;
		piece.Empty();
		piece.Append(row + start, end - start);
		start = end + 1;

		const axListTab &tab = tabInfo[t];
		axRectangle cell = rowRect;
		cell.x = textRect.x + static_cast<float>(tab.x);
		// An open-ended column takes what rowRect leaves to the right of its stop, and rowRect is
		// already narrowed for a vertical scroll bar.
		cell.w = tab.w == -1 ? rowRect.w - static_cast<float>(tab.x) : static_cast<float>(tab.w);
		// Keeps long text or a large icon inside its column. The pop below must be reached on
		// every path, so nothing between the two may leave the loop.
		dc->PushClip(cell);
		if (tab.type == 0) {
			dc->DrawTextInRect(piece.Text(), textScale, tab.align, color, cell, false, -1);
		} else if (tab.type == 1 && piece.Length()) {
			// Get answers a pointer to the stored material, or null for a name the definition did
			// not declare, which then shows the default material.
			const axMaterial *const *found = iconTable.Get(piece.Text());
			const axMaterial *icon = found ? *found : declManager->FindMaterial("_default");
			const float iconX = AlignIn(cell.x, cell.w, tab.iconSize.x, tab.align);
			const float iconY = AlignIn(cell.y, lineHeight + 3, tab.iconSize.y, tab.valign) + tab.iconVOffset;
			dc->DrawMaterial(iconX, iconY, tab.iconSize.x, tab.iconSize.y, icon, axVec4(1, 1, 1, 1), 1, 1);
		}
		dc->PopClip();
	}
}

const char *axListWindow::HandleEvent(const sysEvent_t *event, bool *updateVisuals) {
	// Kept apart: the click passed on below reuses the GUI's returned text.
	returned = axWindow::HandleEvent(event, updateVisuals);
	const int lineHeight = RowHeight();
	const int visible = axMath::TruncateToInt(textRect.h / static_cast<float>(lineHeight));
	const int count = items.Num();
	const bool ctrl = axKeyInput::IsDown(K_CTRL);
	int key = 0;
	if (event->type == SE_KEY) {
		// Only presses are handled here; a release gets just the base window's answer.
		if (!event->value2) {
			return returned.Text();
		}
		key = event->value;
		if (key == K_MOUSE1 || key == K_MOUSE2) {
			if (scroller->Contains(gui->CursorX(), gui->CursorY()) || key == K_MOUSE2) {
				return returned.Text();
			}
			if (Contains(gui->CursorX(), gui->CursorY())) {
				// With topRow 5, a line height of 12 and the cursor 40 units down, (40 - 3) / 12
				// truncates to 3 and row 8 is hit. The 3 is the same offset at which Draw places
				// the selection bar.
				const int64_t under = static_cast<int64_t>(topRow) +
					axMath::TruncateToInt((gui->CursorY() - actualY - 3) / static_cast<float>(lineHeight));
				// A click beside the rows, however far, selects the last.
				const int row = under >= 0 && under < count ? static_cast<int>(under) : -1;
				if (row < 0) {
					SelectOnly(count - 1);
				} else if (multipleSel && ctrl) {
					if (IsSelected(row)) {
						Deselect(row);
					} else {
						AddSelection(row);
					}
				} else if (IsSelected(row) && gui->GetTime() <= lastClickTime + DOUBLE_CLICK_MS) {
					// Returns at once, since the first click has already scrolled to the row and
					// written it to the state.
					RunEventScript(ON_ENTER);
					return cmd.Text();
				} else {
					SelectOnly(row);
					lastClickTime = gui->GetTime();
				}
			}
		} else if (key == K_ENTER || key == K_KP_ENTER) {
			RunEventScript(ON_ENTER);
			return cmd.Text();
		} else {
			int step = 0;
			switch (key) {
			case K_UPARROW:
			case K_MWHEELUP:
				step = -1;
				break;
			case K_DOWNARROW:
			case K_MWHEELDOWN:
				step = 1;
				break;
			case K_PGUP:
				step = -(visible / 2);
				break;
			case K_PGDN:
				step = visible / 2;
				break;
			default:
				return returned.Text();
			}
			if (ctrl) {
				// With Ctrl held the view moves and the selection stays, which is why the
				// scrolling to the selection below is skipped as well.
				topRow += step;
			} else {
				// The selection is the state's number, which may lie anywhere
				// in the int range; past either end of the rows is clamped below.
				const int64_t next = static_cast<int64_t>(FirstSelected()) + step;
				// One step past either end is let through: with 10 rows, moving down from row 9
				// gives 10, which is brought back to 9 below.
				SelectOnly(next < -1 ? -1 : next > count ? count : static_cast<int>(next));
			}
		}
	} else if (event->type == SE_CHAR) {
		const int c = event->value & 255;
		if (!((c >= 32 && c <= 126) || (c >= 161 && c <= 255))) {
			return returned.Text();
		}
		const int now = gui->GetTime();
		// Letters typed within a second of each other build one prefix: "b" and then "a" 800 ms
		// later look for "ba". After a longer pause the search starts afresh.
		if (now > lastTypeTime + TYPE_AHEAD_MS) {
			typedPrefix.Empty();
		}
		lastTypeTime = now;
		typedPrefix += static_cast<char>(c);
		for (int i = 0; i < count; i++) {
			// The first match from the top wins. Without a match the selection stays, but the
			// letter remains in the prefix.
			if (!axStr::CompareNoCaseN(items[i].Text(), typedPrefix.Text(), typedPrefix.Length())) {
				SelectOnly(i);
				break;
			}
		}
	} else {
		return returned.Text();
	}

	int s = FirstSelected();
	if (s < 0) {
		SelectOnly(0);
	}
	if (s >= count) {
		SelectOnly(count - 1);
	}
	if (scroller->GetHigh() > 0.0f) {
		if (!ctrl) {
			s = FirstSelected();
			// Keeps one row in view on either side of the selection where the list allows it. With
			// 8 visible rows and row 10 selected, topRow is held between 4 and 9.
			if (topRow > s - 1) {
				topRow = s - 1;
			}
			if (topRow < s - visible + 2) {
				topRow = s - visible + 2;
			}
		}
		// The upper limit comes before the lower one, because a list of one row gives -1 here.
		if (topRow >= count - 1) {
			topRow = count - 2;
		}
		if (topRow < 0) {
			topRow = 0;
		}
		scroller->SetValue(static_cast<float>(topRow));
	} else {
		topRow = 0;
		scroller->SetValue(0.0f);
	}
	// Keys, the wheel and typed letters reach the base window as a mouse button press too, so that
	// they set off what a click would. A real click was already passed on at the top. The answer
	// to this event is dropped in favour of the saved one.
	if (key != K_MOUSE1) {
		const sysEvent_t click = axLib::sys->MakeMouseButtonEvent(1, true);
		axWindow::HandleEvent(&click, updateVisuals);
	}
	axUserInterfaceLocal *ui = gui;
	if (selection.Num()) {
		// Keys beyond the current count keep their old numbers, so a reader has to go by _numsel.
		// After going from three rows to one, _sel_1 and _sel_2 still exist.
		for (int i = 0; i < selection.Num(); i++) {
			ui->SetStateInt(axStr::FormatRotating("%s_sel_%i", listName.Text(), i), selection[i]);
		}
	} else {
		// _sel_0 is 0 both here and for a selected first row; the count of 0 written below tells
		// the two apart.
		ui->SetStateInt(axStr::FormatRotating("%s_sel_0", listName.Text()), 0);
	}
	ui->SetStateInt(axStr::FormatRotating("%s_numsel", listName.Text()), selection.Num());
	return returned.Text();
}
