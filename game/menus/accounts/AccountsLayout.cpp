/*
 * Copies whole numbers from the attributes of an XML file into the members of an AccountsLayout. A
 * table pairs each element's path and name with the attributes to read and the members that
 * receive them, so the reading loop knows no element by name. LoadAccountsLayout opens the file
 * and passes the parser to ReadAccountsLayout, which walks the elements and writes straight into
 * the caller's layout. A new place therefore needs a member in the struct and a row in the table,
 * but no new code.
 */
#include "game/menus/accounts/AccountsLayout.h"

#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/LayoutAttributes.h"

namespace GameScreens {

namespace {

using Field = std::int32_t AccountsLayout::*;

// Ties an attribute's name to the member it fills, through a pointer to member.
struct Attribute {
  const wchar_t* name;
  Field field;
};

// An element the chooser reads: its enclosing path, its name and the attributes it gives.
struct Entry {
  const wchar_t* section;
  const wchar_t* element;
  // Only a view of its pairs: the array behind it lives as long as the kEntries element that the
  // braces initialise, and a copied Entry does not prolong it.
  std::initializer_list<Attribute> attributes;
};

constexpr const wchar_t* kButtons = L"Settings/Buttons";
constexpr const wchar_t* kMenu = L"Settings/MainMenu";
constexpr const wchar_t* kAccounts = L"Settings/MainMenu/Accounts";
constexpr const wchar_t* kAdd = L"Settings/MainMenu/Accounts/Add_user";
constexpr const wchar_t* kDelete = L"Settings/MainMenu/Accounts/Delete_user";

using L = AccountsLayout;

// For example, a List element under Settings/MainMenu/Accounts with deltaY="40" sets rowStep to
// 40.
const Entry kEntries[] = {
    {kButtons,
     L"Medium_0",
     {{L"pic_x", &L::boxX},
      {L"pic_y", &L::boxY},
      {L"pic_wid", &L::boxWidth},
      {L"pic_hei", &L::boxHeight}}},
    {kButtons,
     L"Medium_1",
     {{L"pic_x", &L::sourceX},
      {L"pic_y", &L::sourceY},
      {L"pic_wid", &L::sourceWidth},
      {L"pic_hei", &L::sourceHeight}}},
    {kMenu, L"Accounts", {{L"theX", &L::profilesX}, {L"theY", &L::profilesY}}},
    {kAccounts,
     L"Add_user",
     {{L"x", &L::createX},
      {L"y", &L::createY},
      {L"theX", &L::newPlayerX},
      {L"theY", &L::newPlayerY}}},
    {kAccounts,
     L"Delete_user",
     {{L"x", &L::deleteX},
      {L"y", &L::deleteY},
      {L"theX", &L::deleteWindowX},
      {L"theY", &L::deleteWindowY}}},
    {kAccounts, L"Select_user", {{L"x", &L::selectX}, {L"y", &L::selectY}}},
    {kAccounts,
     L"List",
     {{L"x", &L::listX},
      {L"y", &L::listY},
      {L"wid", &L::listWidth},
      {L"hei", &L::listHeight},
      {L"deltaY", &L::rowStep}}},
    {kAccounts, L"Title", {{L"c_x", &L::profilesTitleX}, {L"c_y", &L::profilesTitleY}}},
    {kAdd, L"Ok", {{L"x", &L::addYesX}, {L"y", &L::addYesY}}},
    {kAdd, L"Cancel", {{L"x", &L::addNoX}, {L"y", &L::addNoY}}},
    {kAdd,
     L"Edit",
     {{L"x", &L::editX}, {L"y", &L::editY}, {L"wid", &L::editWidth}, {L"hei", &L::editHeight}}},
    {kAdd, L"Title", {{L"c_x", &L::addTitleX}, {L"c_y", &L::addTitleY}}},
    {kAdd, L"Text", {{L"x", &L::addTextX}, {L"y", &L::addTextY}}},
    {kDelete, L"Ok", {{L"x", &L::deleteYesX}, {L"y", &L::deleteYesY}}},
    {kDelete, L"Cancel", {{L"x", &L::deleteNoX}, {L"y", &L::deleteNoY}}},
    {kDelete, L"UserName", {{L"x", &L::deleteNameX}, {L"y", &L::deleteNameY}}},
    {kDelete, L"Title", {{L"c_x", &L::deleteTitleX}, {L"c_y", &L::deleteTitleY}}},
};

}  // namespace

void ReadAccountsLayout(Plumo::XMLParser& reader, AccountsLayout& layout) {
  Plumo::XMLElement item;
  while (reader.NextElement(&item)) {
    if (item.type != Plumo::XMLElement::TYPE_START) continue;
    for (const Entry& entry : kEntries) {
      if (item.section != entry.section || item.value != entry.element) continue;
      // All the listed members are written, so a later element that omits an attribute also
      // replaces the earlier value.
      for (const Attribute& attribute : entry.attributes)
        layout.*attribute.field = ReadLayoutInt(item, attribute.name);
      // Each pair of path and name occurs once in the table, so no later entry can match.
      break;
    }
  }
}

void LoadAccountsLayout(const std::wstring& path, AccountsLayout& layout) {
  Plumo::XMLParser reader;
  if (!reader.OpenFile(path) || reader.HasFailed()) return;
  ReadAccountsLayout(reader, layout);
}

}  // namespace GameScreens
