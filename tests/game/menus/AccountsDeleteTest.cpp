// Deleting a profile in the chooser: the active profile stays active unless it is the one
// deleted, and the user list's last-user record names a profile that is still there, as a store
// reading the saved files afresh finds them.
#include <algorithm>
#include <cerrno>

#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "platform/seams/Seams.h"
#include "tests/game/menus/AccountsTestSupport.h"

namespace {

using Plumo::Accounts;
using Names = std::vector<std::wstring>;

constexpr wchar_t kZoe[] = L"Zo\u00EB";

struct DeleteCase {
  const char* what;
  Names profiles;  // made in this order: the last one made is the recorded last user
  const wchar_t* active;
  const wchar_t* deleted;
  const wchar_t* activeAfter;  // also the recorded last user; empty: none
};

class AccountsDeleteTest : public accountstest::AccountsTest,
                           public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(AccountsDeleteTest, KeepsTheActiveProfileAndATrueLastUser) {
  const DeleteCase& c = GetParam();
  for (const std::wstring& name : c.profiles) MakeProfiles({{name.c_str(), 40}});
  Choose(c.active);
  Accounts* chooser = Show();
  Step(60);
  const std::int32_t line = chooser->mUserList->GetLineIdx(c.deleted);
  ASSERT_GE(line, 0);
  chooser->ListClicked(Accounts::kListId, line, 1);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  chooser->ButtonDepress(Accounts::kYesId);
  for (int n = 0; n < 200 && chooser->mMode == 'd'; ++n) Step();

  Names remaining = c.profiles;
  remaining.erase(std::find(remaining.begin(), remaining.end(), c.deleted));
  std::sort(remaining.begin(), remaining.end());
  EXPECT_EQ(SavedNames(), remaining);
  EXPECT_EQ(mStore->GetUserName(), c.activeAfter);
  EXPECT_EQ(GamePlay::Profile(Folder()).GetLastUserName(), c.activeAfter);
  // The list shows the active profile as the selected one.
  EXPECT_EQ(chooser->mUserName, c.activeAfter);
  EXPECT_EQ(chooser->mUserList->mSelectIdx, chooser->mUserList->GetLineIdx(c.activeAfter));
  if (remaining.empty()) return;
  chooser->ButtonDepress(Accounts::kSelectId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mStore->GetUserName(), c.activeAfter);
  EXPECT_EQ(mStore->GetInteger(L"MUSIC_VOLUME", 0), 40);
}

// A list that cannot be saved (a full disk) keeps the profile and its files; the player is told.
class AccountsDeleteRefusedTest : public accountstest::AccountsTest {};

TEST_F(AccountsDeleteRefusedTest, APlayerWhoseListCannotBeSavedIsKeptAndTheChooserSaysSo) {
  MakeProfiles({{L"Ann", 40}, {L"Bob", 50}});
  Choose(L"Ann");
  const accountstest::Files before = ReadFiles();
  Accounts* chooser = Show();
  Step(60);
  chooser->ListClicked(Accounts::kListId, chooser->mUserList->GetLineIdx(L"Bob"), 1);
  chooser->ButtonDepress(Accounts::kDeleteId);
  Step(60);
  platform::setWriteFault({.refusal = ENOSPC});
  chooser->ButtonDepress(Accounts::kYesId);
  platform::clearWriteFault();
  EXPECT_EQ(ReadFiles(), before);
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Bob"}));
  ASSERT_GE(stage().GetActors().size(), 2u);
  const auto* told =
      dynamic_cast<Plumo::TAccount_NewName_Error*>(stage().GetActors().back().GetWidget());
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->mKind, Plumo::TAccount_NewName_Error::kCannotDelete);
  EXPECT_NE(told->GetText().find(L"No space left on device"), std::wstring::npos);
  EXPECT_EQ(told->GetTitle(), L"Error!");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsDeleteTest,
    ::testing::Values(
        DeleteCase{"another profile", {L"Player", kZoe, L"Bob"}, kZoe, L"Bob", kZoe},
        DeleteCase{"another before the active", {L"Ann", L"Bob", kZoe}, L"Bob", L"Ann", L"Bob"},
        DeleteCase{"the recorded last user", {L"Ann", L"Bob", kZoe}, L"Ann", kZoe, L"Ann"},
        DeleteCase{"the active profile", {L"Ann", L"Bob", kZoe}, L"Bob", L"Bob", L"Ann"},
        DeleteCase{"the active last user", {L"Ann", kZoe}, kZoe, kZoe, L"Ann"},
        DeleteCase{"the only profile", {L"Ann"}, L"Ann", L"Ann", L""}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
