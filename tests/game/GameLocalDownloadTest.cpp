// The game's answer to a client's pak download request.
#include <string>

#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// The game's answer to a pak download request, by the server's settings.
class GameLocalDownloadTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		developer.SetBool(true);
	}
	// The settings are globals that outlive the fixture, so they go back here before another test
	// reads them.
	void TearDown() override {
		developer.SetBool(false);
		net_serverDownload.SetInteger(0);
		for (axCVar *setting : {&si_serverURL, &net_serverDlTable, &net_serverDlBaseURL}) {
			setting->SetString("");
		}
		axEntityTest::TearDown();
	}
};

TEST_F(GameLocalDownloadTest, TheAnswerFollowsTheDownloadSettings) {
	struct case_t {
		int mode;
		const char *serverURL, *table, *baseURL, *paks;
		bool offered;
		const char *urls;
		const char *printed;
	};
	// The first item of paks is the request for a game pak, so ";a.pk4" asks for no game pak and
	// one other. Mode 2 answers "2;" and then an item for each entry, empty where nothing is
	// offered: ";B.PK4;c.pk4" splits into "", "b.pk4" and "c.pk4", only b.pk4 is in the table, and
	// the answer is "2;;base/b.pk4;".
	const case_t cases[] = {
		{0, "http://127.0.0.1/", "a.pk4", "http://127.0.0.1", ";a.pk4", false, "untouched", ""},
		{1, "http://127.0.0.1:8080/all", "", "", ";a.pk4", true, "1;http://127.0.0.1:8080/all", ""},
		{1, "", "", "", ";a.pk4", false, "untouched", "si_serverURL not set\n"},
		{2, "", "a.pk4;b.pk4", "base", ";B.PK4;c.pk4", true, "2;;base/b.pk4;",
			"no game pak request\ndownload for 127.0.0.1: base/b.pk4\n"
			"download for 127.0.0.1: pak not matched: c.pk4\n"},
		{2, "", "a.pk4", "base", "", true, "2;", "no game pak request\n"},
		{2, "", "a.pk4", "http://127.0.0.1/paks/", ";;a.pk4", true, "2;;;http://127.0.0.1/paks/a.pk4",
			"no game pak request\nno pak 1\ndownload for 127.0.0.1: http://127.0.0.1/paks/a.pk4\n"},
	};
	for (const case_t &c : cases) {
		net_serverDownload.SetInteger(c.mode);
		si_serverURL.SetString(c.serverURL);
		net_serverDlTable.SetString(c.table);
		net_serverDlBaseURL.SetString(c.baseURL);
		// A refused request must leave the buffer as it was, which this mark shows.
		char urls[1024] = "untouched";
		TestCommon().printed.clear();
		EXPECT_EQ(gameLocalObject.DownloadRequest("127.0.0.1", "", c.paks, urls), c.offered) << c.paks;
		EXPECT_STREQ(urls, c.urls);
		EXPECT_EQ(TestCommon().printed, c.printed) << c.urls;
	}
}

// Empty items stay in their places, and the answer never runs past its buffer.
TEST_F(GameLocalDownloadTest, ListsSplitIntoLowerCaseItemsAndLongAnswersAreCut) {
	axStrList list;
	axGameLocal::SplitSemicolonList(list, "A.PK4;;b\xC9.pk4;");
	// The closing semicolon adds a fourth, empty item, and byte C9 becomes E9, so the lower-casing
	// reaches past ASCII.
	ASSERT_EQ(list.Num(), 4);
	EXPECT_STREQ(list[0].Text(), "a.pk4");
	EXPECT_STREQ(list[1].Text(), "");
	EXPECT_STREQ(list[2].Text(), "b\xE9.pk4");
	EXPECT_STREQ(list[3].Text(), "");
	list.Clear();
	axGameLocal::SplitSemicolonList(list, "");
	EXPECT_EQ(list.Num(), 1);

	net_serverDownload.SetInteger(2);
	net_serverDlTable.SetString("a.pk4");
	net_serverDlBaseURL.SetString(std::string(200, 'u').c_str());
	std::string paks;
	// Each item takes 200 + 1 + 5 characters and a separator, so twenty need over 4000, while the
	// buffer holds 1023 and the closing zero.
	for (int i = 0; i < 20; i++) {
		paks += ";a.pk4";
	}
	char urls[1024];
	EXPECT_TRUE(gameLocalObject.DownloadRequest("127.0.0.1", "", paks.c_str(), urls));
	EXPECT_EQ(std::string(urls).size(), 1023u);
}

}
