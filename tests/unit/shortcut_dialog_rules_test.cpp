#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/item_settings_apply.h"
#include "dialogs/shortcut_dialog_rules.h"

namespace nimbril {
namespace {

const std::wstring kIcons = L"C:\\Data\\Shortcuts\\Icons\\";
using Kind = IconStep::Kind;

TEST(ShortcutDialogRules, TargetFillByHowTheFileCameIn) {
  struct Case {
    const wchar_t* file;
    const wchar_t* path_text;  // after the links-folder copy
    const wchar_t* name_box;
    TargetSource source;
    std::optional<std::wstring> name;
    Kind icon_kind;
    std::wstring icon;
    bool mirror;
  };
  const Case cases[] = {
      // Choosing keeps a typed name, dropping replaces it.
      {L"C:\\Tools\\app.exe", L"C:\\Tools\\app.exe", L"", TargetSource::kChosen, L"app", Kind::kExtract,
       kIcons + L"app.png", false},
      {L"C:\\Tools\\app.exe", L"C:\\Tools\\app.exe", L"  ", TargetSource::kChosen, L"app", Kind::kExtract,
       kIcons + L"app.png", false},
      {L"C:\\Tools\\app.exe", L"C:\\Tools\\app.exe", L"Mine", TargetSource::kChosen, std::nullopt, Kind::kExtract,
       kIcons + L"app.png", false},
      {L"C:\\Tools\\app.exe", L"C:\\Tools\\app.exe", L"Mine", TargetSource::kDropped, L"app", Kind::kExtract,
       kIcons + L"app.exe.png", true},
      // A drive root is named by its letter.
      {L"C:\\", L"C:\\", L"Mine", TargetSource::kDropped, L"", Kind::kExtract, kIcons + L"C.png", true},
      {L"d:\\", L"d:\\", L"", TargetSource::kDropped, L"", Kind::kExtract, kIcons + L"D.png", true},
      // A shortcut file copied under a free name: the icon follows the name it lies under.
      {L"D:\\x\\Word.lnk", L"Word (2).lnk", L"", TargetSource::kDropped, L"Word", Kind::kExtract,
       kIcons + L"Word (2).lnk.png", true},
      {L"D:\\x\\Word.lnk", L"Word (2).lnk", L"", TargetSource::kChosen, L"Word", Kind::kExtract,
       kIcons + L"Word (2).png", false},
      {L"D:\\x\\Word.lnk", L"Word.lnk", L"Old", TargetSource::kDropped, L"Word", Kind::kExtract,
       kIcons + L"Word.lnk.png", true},
      // Web addresses take the stock pictures, in any case and after blanks.
      {L"http://example.com/a", L"http://example.com/a", L"x", TargetSource::kChosen, std::nullopt, Kind::kUse,
       kIcons + L"Default\\http.png", false},
      {L"  HTTP://example.com/", L"  HTTP://example.com/", L"x", TargetSource::kChosen, std::nullopt, Kind::kUse,
       kIcons + L"Default\\http.png", false},
      {L"ftp://files.example.com/pub", L"ftp://files.example.com/pub", L"x", TargetSource::kChosen, std::nullopt,
       Kind::kUse,
       kIcons + L"Default\\ftp.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.file) + L" / " + c.path_text);
    const TargetFill fill = PlanTargetFill(c.file, c.path_text, c.name_box, c.source, kIcons);
    EXPECT_EQ(fill.path, c.path_text);
    EXPECT_EQ(fill.name, c.name);
    EXPECT_EQ(fill.icon.kind, c.icon_kind);
    EXPECT_EQ(fill.icon.target, c.icon);
    EXPECT_EQ(fill.icon.mirror, c.mirror);
    if (c.icon_kind == Kind::kExtract) {
      EXPECT_EQ(fill.icon.source, c.file);  // taken from the file itself, not the copy's bare name
    }
  }
}

TEST(ShortcutDialogRules, DroppedPictureIsUsedInsideTheCacheElseCopiedUnderAFreeName) {
  const IconStep inside = PlanDroppedPicture(kIcons + L"Mine\\star.png", kIcons);
  EXPECT_EQ(inside.kind, Kind::kUse);
  EXPECT_EQ(inside.target, kIcons + L"Mine\\star.png");
  // The cache folder compares without case.
  const IconStep upper = PlanDroppedPicture(L"C:\\DATA\\SHORTCUTS\\ICONS\\star.PNG", kIcons);
  EXPECT_EQ(upper.kind, Kind::kUse);

  const IconStep outside = PlanDroppedPicture(L"E:\\Pictures\\star.png", kIcons);
  EXPECT_EQ(outside.kind, Kind::kCopy);
  EXPECT_EQ(outside.source, L"E:\\Pictures\\star.png");
  EXPECT_EQ(outside.target, kIcons + L"star.png");
  EXPECT_TRUE(outside.free_name);  // never over another item's icon
  EXPECT_FALSE(outside.mirror);
}

TEST(ShortcutDialogRules, ChosenIconByModeAndKind) {
  const std::wstring pending = L"C:\\Data\\Shortcuts\\Icons\\Folders\\{G}.png.pending";
  struct Case {
    const wchar_t* file;
    bool folder_mode;
    Kind kind;
    std::wstring target;
    bool free_name;
    bool mirror;
  };
  const Case cases[] = {
      {L"E:\\Pictures\\star.png", true, Kind::kCopy, pending, false, false},
      {L"E:\\Tools\\app.exe", true, Kind::kExtract, pending, false, false},
      {L"E:\\Pictures\\star.png", false, Kind::kCopy, kIcons + L"star.png", true, true},
      {L"E:\\Pictures\\star.PNG", false, Kind::kCopy, kIcons + L"star.PNG", true, true},
      {L"E:\\Tools\\app.exe", false, Kind::kExtract, kIcons + L"app.exe.png", false, true},
      {L"E:\\Pictures\\photo.jpg", false, Kind::kExtract, kIcons + L"photo.jpg.png", false, true},
      {L"C:\\Data\\Shortcuts\\Icons\\Default\\http.png", false, Kind::kUse,
       L"C:\\Data\\Shortcuts\\Icons\\Default\\http.png", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const IconStep step = PlanChosenIcon(c.file, c.folder_mode, kIcons, pending);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.source, c.file);
    EXPECT_EQ(step.target, c.target);
    EXPECT_EQ(step.free_name, c.free_name);
    EXPECT_EQ(step.mirror, c.mirror);
  }
}

TEST(ShortcutDialogRules, FolderModeTakesOnlyPictures) {
  EXPECT_TRUE(AcceptsDroppedFile(L"C:\\a\\b.PNG", true));
  EXPECT_FALSE(AcceptsDroppedFile(L"C:\\a\\b.exe", true));
  EXPECT_FALSE(AcceptsDroppedFile(L"C:\\a\\b.lnk", true));
  EXPECT_TRUE(AcceptsDroppedFile(L"C:\\a\\b.exe", false));
  EXPECT_TRUE(AcceptsDroppedFile(L"C:\\", false));
  EXPECT_FALSE(AcceptsDroppedFile(L"", false));
}

TEST(ShortcutDialogRules, FileKindsAndFolderNames) {
  EXPECT_TRUE(IsLinkFile(L"C:\\x\\Word.LNK"));
  EXPECT_FALSE(IsLinkFile(L"C:\\x\\Word.lnk.txt"));
  EXPECT_TRUE(IsPngFile(L"a.png"));
  EXPECT_FALSE(IsPngFile(L"png"));
  EXPECT_EQ(FolderOwnName(L"C:\\Games\\"), L"Games");
  EXPECT_EQ(FolderOwnName(L"C:\\Games"), L"Games");
  EXPECT_EQ(FolderOwnName(L"C:\\My.Folder\\"), L"My.Folder");
  EXPECT_EQ(FolderOwnName(L"\\\\server\\share\\docs"), L"docs");
}

TEST(ShortcutDialogRules, SelectMenuRowsTagsHintsAndHiddenRows) {
  const MenuModel pm = MakeShortcutSelectMenu();
  struct Row {
    const char* component;
    int tag;
    const wchar_t* hint;
    bool hidden;
  };
  const Row expected[] = {
      {"File1", 1, L"", false},          {"Folder1", 2, L"", false},
      {"N1", 0, L"", false},             {"MyComputer1", 3, L"Computer", false},
      {"MyDocument1", 4, L"Document", false}, {"myMusic1", 11, L"Music", false},
      {"MyPictures1", 12, L"Pictures", false}, {"RecycleBin1", 5, L"RecycleBin", false},
      {"ControlPanel1", 6, L"ControlPanel", false}, {"Desktop1", 7, L"Desktop", true},
      {"ShutdownDialog1", 8, L"Shutdown Dialog", true}, {"Run1", 9, L"Run", true},
      {"ShowDesktop1", 10, L"ShowDesktop", true}, {"OpenRasLink1", 13, L"RasLink", false},
  };
  ASSERT_EQ(pm.rows().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].component);
    EXPECT_EQ(pm.rows()[i].component, expected[i].component);
    EXPECT_EQ(pm.rows()[i].tag, expected[i].tag);
    EXPECT_EQ(pm.rows()[i].hint, expected[i].hint);
    EXPECT_EQ(pm.rows()[i].hidden, expected[i].hidden);
  }
  EXPECT_TRUE(pm.rows()[2].separator());
  EXPECT_EQ(ShownRows(pm, "").size(), 10u);

  MenuModel translated = MakeShortcutSelectMenu();
  TranslateShortcutSelectMenu(translated, [](std::wstring_view text) { return L"[" + std::wstring(text) + L"]"; });
  EXPECT_EQ(translated.Find("File1")->caption, L"[Select &File]");
  EXPECT_EQ(translated.Find("OpenRasLink1")->caption, L"[RasLink]");
  EXPECT_EQ(translated.Find("OpenRasLink1")->hint, L"RasLink");  // the system name stays
}

TEST(ShortcutDialogRules, TitlesPerMode) {
  EXPECT_EQ(ShortcutDialogTitle(false), L"Shortcut Setting");
  EXPECT_EQ(ShortcutDialogTitle(true), L"Folder Setting");
  EXPECT_EQ(ShortcutPathLabel(false), L"Shortcut Path");
  EXPECT_EQ(ShortcutPathLabel(true), L"Folder Path");
}

// An item element with every attribute the dialog touches.
struct ItemFixture {
  ItemsDocument document;
  TscItemData item;
  ItemFixture() {
    XmlElement* e = document.AppendElement(document.root(), "item");
    document.WriteAttrString(e, "text", L"Old", L"");
    document.WriteAttrString(e, "path", L"C:\\old.exe", L"");
    document.WriteAttrString(e, "description", L"kept", L"");
    document.WriteAttrString(e, "hotkey", L"Ctrl+K", L"");
    document.WriteAttrString(e, "folderGUID", L"{STRAY}", L"");
    document.WriteAttrInt(e, "page", 2, ItemsDocument::kAlwaysWrite);
    document.MarkSaved();
    item.ItemNode = e;
    item.text = L"Old";
    item.SetPath(L"C:\\old.exe");
    item.description = L"kept";
    item.hotkey = L"Ctrl+K";
    item.folderGUID = L"{STRAY}";
    item.page = 2;
  }
  std::string Attr(const char* name) const {
    const std::string_view* value = item.ItemNode->FindAttribute(name);
    return value ? std::string(*value) : std::string("<none>");
  }
};

TEST(ItemSettingsApply, ShortcutWritesExactlyItsAttributes) {
  ItemFixture f;
  ItemSettingsValues values{L"C:\\Tools\\new.exe", L"New", L"-x", kIcons + L"Mine\\new.png", true};
  ASSERT_TRUE(ApplyShortcutSettings(f.document, f.item, values, kIcons));
  EXPECT_TRUE(f.document.modified());
  EXPECT_EQ(f.Attr("text"), "New");
  EXPECT_EQ(f.Attr("path"), "C:\\Tools\\new.exe");
  EXPECT_EQ(f.Attr("icon"), "Mine\\new.png");  // relative inside the cache
  EXPECT_EQ(f.Attr("arguments"), "-x");
  EXPECT_EQ(f.Attr("description"), "kept");
  EXPECT_EQ(f.Attr("hotkey"), "Ctrl+K");
  EXPECT_EQ(f.Attr("folderGUID"), "<none>");
  EXPECT_EQ(f.Attr("showCmd"), "1");  // written even at its default
  EXPECT_EQ(f.Attr("customfolderIcon"), "<none>");
  EXPECT_EQ(f.Attr("page"), "2");
  EXPECT_EQ(f.item.FileTitle, L"new");
  EXPECT_EQ(f.item.icon, L"Mine\\new.png");
  EXPECT_TRUE(f.item.folderGUID.empty());
}

TEST(ItemSettingsApply, ShortcutIconOutsideTheCacheStaysFullAndAClearedOneIsEmpty) {
  {
    ItemFixture f;
    ItemSettingsValues values{L"C:\\a.exe", L"A", L"", L"E:\\Pictures\\a.png", true};
    ASSERT_TRUE(ApplyShortcutSettings(f.document, f.item, values, kIcons));
    EXPECT_EQ(f.Attr("icon"), "E:\\Pictures\\a.png");
    EXPECT_EQ(f.Attr("arguments"), "<none>");
  }
  {
    ItemFixture f;
    ItemSettingsValues values{L"C:\\a.exe", L"A", L"", L"", true};
    ASSERT_TRUE(ApplyShortcutSettings(f.document, f.item, values, kIcons));
    // Empty: the item shows its default icon, as the loader reads it back.
    EXPECT_EQ(f.Attr("icon"), "");
    EXPECT_EQ(f.item.icon, L"a.exe.png");
  }
  {
    ItemFixture f;
    f.item.ItemNode = nullptr;  // removed while the dialog ran
    EXPECT_FALSE(ApplyShortcutSettings(f.document, f.item, {L"x", L"y", L"", L"", false}, kIcons));
    EXPECT_EQ(f.item.text, L"Old");
  }
}

TEST(ItemSettingsApply, FolderWritesItsTextAndTheCustomPictureFlag) {
  struct Case {
    const wchar_t* icon_path;
    bool icon_changed;
    bool initially_custom;
    std::string custom_attr;
    bool recompose;
  };
  const Case cases[] = {
      {L"E:\\Pictures\\star.png", true, false, "true", false},
      {L"", true, true, "<none>", true},       // "Clear": composed from the children again
      {L"", false, true, "<none>", false},     // untouched: the flag stays as it was
      {L"F.png", false, false, "<none>", false},
  };
  for (const Case& c : cases) {
    ItemFixture f;
    f.item.isFolder = true;
    f.item.customfolderIcon = c.initially_custom;
    ItemSettingsValues values{L"", L"Games", L"", c.icon_path, c.icon_changed};
    EXPECT_EQ(ApplyFolderSettings(f.document, f.item, values), c.recompose);
    EXPECT_EQ(f.Attr("text"), "Games");
    EXPECT_EQ(f.Attr("customfolderIcon"), c.custom_attr);
    EXPECT_EQ(f.Attr("path"), "C:\\old.exe");  // a folder's other attributes stay
    if (c.icon_changed) EXPECT_EQ(f.item.customfolderIcon, !std::wstring(c.icon_path).empty());
  }
}

}  // namespace
}  // namespace nimbril
