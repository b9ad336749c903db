// The GUI window tree: draw order, queries, rectangles and names.
#include <gtest/gtest.h>

#include <string>

#include "gui/SimpleWindow.h"
#include "tests/gui/GuiTest.h"

TEST_F(GuiTest, ASimpleWindowFollowsItsStateThroughItsParent) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef S { rect 0, 0, 10, 10 text "gui::msg" }
	})");
	ASSERT_NE(gui, nullptr);
	axDrawEntry *entry = gui->GetDesktop()->FindChildByName("S");
	ASSERT_NE(entry, nullptr);
	ASSERT_NE(entry->simp, nullptr);
	gui->SetStateString("msg", "hi");
	gui->StateChanged(0);
	EXPECT_STREQ(entry->simp->text.Text(), "hi");
	EXPECT_EQ(entry->simp->GetWinVarByName("hovercolor"), nullptr);
	EXPECT_NE(entry->simp->GetWinVarByName("SHEAR"), nullptr);
	gui->GetDesktop()->SetVarInWindow("S", "rect", "1 2 3 4");
	EXPECT_STREQ(entry->simp->rect.ToString(), "1 2 3 4");
	EXPECT_FALSE(entry->simp->rect.GetEval());
	gui->GetDesktop()->SetVarInWindow("D", "text", "desk");
	EXPECT_STREQ(gui->GetDesktop()->text.Text(), "desk");
	gui->GetDesktop()->SetVarInWindow("S", "notime", "1");
}

TEST_F(GuiTest, TreeQueriesTable) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef A { rect 0, 0, 100, 100 windowDef B { windowDef C { onAction { } } windowDef X { onAction { } } } }
		windowDef X { modal 1 onAction { } float mine 1 }
		windowDef M { onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	EXPECT_TRUE(d->IsInteractive());
	// The grandchild comes first in draw order.
	axDrawEntry *x = d->FindChildByName("X");
	ASSERT_NE(x, nullptr);
	EXPECT_EQ(x->win->parent, Win(gui, "B"));
	axWindow *topX = d->children[1];
	void *owner = nullptr;
	EXPECT_EQ(d->FindVariableOwner(&topX->rotate, &owner), 472);
	EXPECT_EQ(owner, topX);
	owner = nullptr;
	EXPECT_EQ(d->FindVariableOwner(topX->GetWinVarByName("mine"), &owner), -1);
	EXPECT_EQ(owner, nullptr);
	// Only a modal child moves to the end.
	d->BringToTop(d->children[0]);
	EXPECT_STREQ(d->children[0]->GetName(), "A");
	d->BringToTop(topX);
	EXPECT_EQ(d->children[d->children.Num() - 1], topX);
}

TEST_F(GuiTest, RectanglesTable) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef I { rect 100, 100, 40, 20 invertrect 1 onAction { } }
		windowDef B { rect 0, 0, 100, 50 bordersize 2 onAction { } }
		windowDef Z { rect 5, 5, 0, 10 onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *inv = Win(gui, "I");
	inv->CalcClientRect(0, 0);
	EXPECT_STREQ(inv->drawRect.ToString(), "60.00 80.00 40.00 20.00");
	axWindow *b = Win(gui, "B");
	b->CalcClientRect(0, 0);
	EXPECT_STREQ(b->clientRect.ToString(), "2.00 2.00 98.00 48.00");
	EXPECT_STREQ(b->textRect.ToString(), "4.00 4.00 96.00 46.00");
	EXPECT_TRUE(b->RectContains(b->drawRect, 100, 50));
	EXPECT_FALSE(b->RectContains(b->drawRect, 100.5f, 50));
	axWindow *z = Win(gui, "Z");
	const axRectangle before = z->textRect;
	z->rect.Set("7 7 0 10");
	z->CalcClientRect(0, 0);
	EXPECT_TRUE(z->textRect == before);
	EXPECT_EQ(z->drawOrigin.x, 7.0f);
	EXPECT_EQ(z->drawOrigin.y, 12.0f);
}

// Names are found as a depth-first walk in draw order finds them, also after
// a window read again in place grew and after the tree was edited.
TEST_F(GuiTest, NamesAreFoundInDrawOrderAsTheTreeChanges) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef A { windowDef a0 { onAction { } } }
		windowDef B { windowDef z { onAction { } } windowDef s { rect 1, 1, 1, 1 } }
		windowDef A { windowDef z { onAction { } } }
		windowDef s { onAction { } }
		windowDef s { onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	axWindow *a = d->children[0];
	axWindow *b = d->children[1];
	const auto parentOf = [d](const char *name) -> axWindow * {
		axDrawEntry *entry = d->FindChildByName(name);
		return !entry ? nullptr : entry->win ? entry->win->parent : d;
	};
	// A's second definition read it again, and its new z comes before B's.
	EXPECT_EQ(a->drawWindows.Num(), 2);
	EXPECT_EQ(parentOf("Z"), a);
	// B's simple s is met first, so each later "s" made a window of its own.
	EXPECT_EQ(d->drawWindows.Num(), 4);
	ASSERT_NE(d->FindChildByName("s"), nullptr);
	EXPECT_EQ(d->FindChildByName("s")->simp, b->drawWindows[1].simp);
	EXPECT_EQ(a->FindChildByName("a0")->win, a->children[0]);
	EXPECT_EQ(a->FindChildByName("s"), nullptr);

	d->DetachChild(a);
	EXPECT_EQ(parentOf("z"), b);
	EXPECT_EQ(parentOf("a0"), nullptr);
	d->AttachChild(a, b);
	EXPECT_EQ(parentOf("z"), a);
	d->DetachChild(a);
	d->AttachChild(a, nullptr);
	EXPECT_EQ(parentOf("z"), b);
	EXPECT_EQ(parentOf("a0"), a);
	EXPECT_EQ(parentOf("nowhere"), nullptr);
}

// A plain window's "bind" is a variable of its own, named as the key it stores.
TEST_F(GuiTest, KeyBindingNamesGoUnderTheBindVariablesKey) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef K { bind "gui::bindkey" onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	EXPECT_EQ(gui->State().FindKey("bind"), nullptr);
	gui->SetKeyBindingNames();
	EXPECT_NE(gui->State().FindKey("bind"), nullptr);
}
