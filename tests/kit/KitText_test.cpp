// Text beyond ASCII between the keyboard, the kit's fields and the screen: the kit keeps UTF-8,
// shows every character as typed, and a field takes no character that its bytes cannot hold.
#include "KitTestSupport.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QWidget>
#include <cstdint>

#include "base/Utf8Text.h"

namespace {

using kit::TestDriver;
using kittest::KitTest;

// Reaches the Qt line edit behind a kit field by casting its native handle. qobject_cast gives
// null when the widget is not a QLineEdit, so the tests call this only on a UIW_STRING and only
// after Show.
QLineEdit* LineOf(UI_WINDOW_OBJECT* field) {
    return qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
}

// The title the window system shows for a window: its frame's, or its MDI sub-window's.
QString ShownTitle(UI_WINDOW_OBJECT* window) {
    // Walks up from the window's own widget through its parents. The first top-level widget or MDI
    // sub-window on the way carries the title, so a window inside an MDI area reports its
    // sub-window's title rather than the main window's.
    for (auto* w = static_cast<QWidget*>(window->NativeHandle()); w != nullptr;
         w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w) != nullptr) return w->windowTitle();
    }
    // Empty when no widget on the chain is a window; a null native handle ends the loop before it
    // starts.
    return {};
}

// Each case gives a byte limit and the longest prefix that cuts no character. With a limit of 4 on
// "Flu" followed by a two-byte letter, the fourth byte opens that letter, so only the 3 bytes of
// "Flu" are kept; a limit of 5 takes the whole letter. A byte that is not UTF-8 counts as a
// character of its own, so the ANSI case keeps all 4 bytes.
TEST(Utf8Text, FieldsKeepWholeCharactersOnly) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t bytes;
        std::string kept;
    };
    const Case cases[] = {
        {"ASCII cut at the byte", "Lake water", 4, "Lake"},
        {"fits whole", "Flu\xC3\x9Fwasser", 11, "Flu\xC3\x9Fwasser"},
        {"no half of a two-byte letter", "Flu\xC3\x9Fwasser", 4, "Flu"},
        {"the two-byte letter when both fit", "Flu\xC3\x9Fwasser", 5, "Flu\xC3\x9F"},
        {"no part of a three-byte sign", "1 \xE2\x82\xAC", 4, "1 "},
        {"no part of a four-byte sign", "\xF0\x9D\x9B\x80x", 3, ""},
        {"a leading Greek letter", "\xCE\xA9mega", 1, ""},
        {"Windows ANSI bytes count one each", "Flu\xDFwasser", 4, "Flu\xDF"},
        {"empty", "", 5, ""},
    };
    for (const Case& c : cases) {
        // All cases share one set of EXPECTs, so the trace names the failing case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base::WholeCharacters(c.text, c.bytes), c.kept);
    }
}

// The invalid cases cover each way a byte string can fail UTF-8: a lead byte without its
// continuation, an overlong form, a surrogate, a value past the Unicode range, and a continuation
// byte with no lead. The empty string counts as valid.
TEST(Utf8Text, TellsValidUtf8FromOtherBytes) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Flu\xC3\x9Fwasser", true},
        {"\xCE\xA9mega", true},
        {"\xF0\x9D\x9B\x80", true},
        {"Flu\xDFwasser", false},     // Windows ANSI
        {"Flu\xC3", false},           // cut inside a letter
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\x9F"
         "abc",
         false},  // a lone continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::IsValidUtf8(c.text), c.valid);
    }
}

// The character at offset 0 is decoded to its code point and byte length. Any invalid start yields
// the replacement character with a length of 1, so a reader can always step forward one byte.
// Utf8CharacterLength must agree with the decoded length.
TEST(Utf8Text, DecodesEachCharacterAsItsLengthCountsIt) {
    struct Case {
        const char* what;
        std::string text;
        char32_t codePoint;
        std::size_t length;
    };
    const Case cases[] = {
        {"ASCII", "Lake", U'L', 1},
        {"two bytes", "\xC3\x9Fwasser", 0xDF, 2},
        {"a Greek capital", "\xCE\xA9mega", 0x3A9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9D\x9B\x80x", 0x1D6C0, 4},
        {"Windows ANSI", "\xDFwasser", base::kReplacementCharacter, 1},
        {"cut inside a letter", "\xE2\x82", base::kReplacementCharacter, 1},
        {"overlong", "\xC0\xAF", base::kReplacementCharacter, 1},
        {"a surrogate", "\xED\xA0\x80", base::kReplacementCharacter, 1},
        {"a lone continuation byte", "\x9F", base::kReplacementCharacter, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const base::Utf8Character got = base::DecodeUtf8Character(c.text, 0);
        EXPECT_EQ(static_cast<std::uint32_t>(got.codePoint),
                  static_cast<std::uint32_t>(c.codePoint));
        EXPECT_EQ(got.length, c.length);
        EXPECT_EQ(got.length, base::Utf8CharacterLength(c.text, 0));
    }
    // 16 characters in 18 bytes: "Flu", one two-byte letter and "wasser" make 10, the space makes
    // 11, then a two-byte letter and "mega" add 5.
    EXPECT_EQ(base::Utf8CharacterCount("Flu\xC3\x9Fwasser \xCE\xA9mega"), 16u);
    // The lone ANSI byte counts as one character, so these 10 bytes are 10 characters.
    EXPECT_EQ(base::Utf8CharacterCount("Flu\xDFwasser"), 10u);
    EXPECT_EQ(base::Utf8CharacterCount(""), 0u);
}

// For each text the test checks its character count, the three characters from character 2 on, and
// padding to 8 characters on either side. The 10-character text comes back unpadded and uncut.
TEST(Utf8Text, CountsCutsAndPadsByCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t characters;
        std::string fromTwoTakeThree;
        std::string left8;
        std::string right8;
    };
    const Case cases[] = {
        {"ASCII", "Calcite", 7, "lci", "Calcite ", " Calcite"},
        {"a two-byte letter", "Flu\xC3\x9Fwasser", 10, "u\xC3\x9Fw", "Flu\xC3\x9Fwasser",
         "Flu\xC3\x9Fwasser"},
        {"a leading Greek letter", "\xCE\xA9mega", 5, "ega", "\xCE\xA9mega   ", "   \xCE\xA9mega"},
        {"a micro sign", "\xC2\xB5", 1, "", "\xC2\xB5       ", "       \xC2\xB5"},
        {"a four-byte sign", "a\xF0\x9D\x9B\x80\xE2\x82\xAC", 3, "\xE2\x82\xAC",
         "a\xF0\x9D\x9B\x80\xE2\x82\xAC     ", "     a\xF0\x9D\x9B\x80\xE2\x82\xAC"},
        {"Windows ANSI bytes count one each", "Flu\xDF", 4, "u\xDF", "Flu\xDF    ", "    Flu\xDF"},
        {"a letter cut short counts its bytes", "ab\xC3", 3, "\xC3", "ab\xC3     ", "     ab\xC3"},
        {"empty", "", 0, "", "        ", "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base::Utf8CharacterCount(c.text), c.characters);
        EXPECT_EQ(base::CharacterSlice(c.text, 2, 3), c.fromTwoTakeThree);
        EXPECT_EQ(base::LeftAligned(c.text, 8), c.left8);
        EXPECT_EQ(base::RightAligned(c.text, 8), c.right8);
        // Padding never shortens a text: the padded count is 8, or the text's own count when that
        // is larger.
        EXPECT_EQ(base::Utf8CharacterCount(base::LeftAligned(c.text, 8)),
                  std::max<std::size_t>(8, c.characters));
        // An offset far past the end clamps to the byte size.
        EXPECT_EQ(base::CharacterOffset(c.text, 1000), c.text.size());
    }
}

// Gives each test a fresh 60 by 10 window. Show attaches it to the window manager, and KitTest's
// TearDown then deletes it with any other attached window.
class KitText : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        window = new UIW_WINDOW(1, 1, 60, 10);
    }
    void Show() {
        windows().Add(window);
        // Runs the queue so the window's native widgets exist before the test reads them through
        // LineOf or ShownTitle.
        driver.RunUntilIdle();
    }
    UIW_WINDOW* window = nullptr;
};

TEST_F(KitText, TypedLettersBeyondAsciiAreKeptAndShownAsTyped) {
    // 255 bytes plus the terminator, so both typed texts fit whole. The field writes into this
    // buffer, as the buffer check below shows.
    char buffer[256] = "";
    auto* field = new UIW_STRING(1, 1, 30, buffer, 255);
    *window + field;
    Show();
    // The second pass shows that TypeKeys leaves only the latest text in the field. Each text is
    // checked three ways: the kit's own text, the caller's buffer, and the Qt widget's text
    // decoded from UTF-8.
    for (const std::string typed : {"Flu\xC3\x9Fwasser", "\xCE\xA9mega"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(TestDriver::TypeKeys(field, typed));
        EXPECT_EQ(field->Text(), typed);
        EXPECT_EQ(std::string(buffer), typed);
        EXPECT_EQ(LineOf(field)->text(), QString::fromUtf8(typed.c_str()));
    }
    // Text set by the program must reach the widget too, not only typed keys.
    field->SetText("Sch\xC3\xB6nbrunn");
    EXPECT_EQ(LineOf(field)->text(), QStringLiteral(u"Sch\u00f6nbrunn"));
}

TEST_F(KitText, AFieldTakesNoLetterItsBytesCannotHold) {
    // Five bytes: "Ωmeg" fills them, so the last key goes in no more than a sixth ASCII key would.
    char buffer[6] = "";
    auto* field = new UIW_STRING(1, 1, 20, buffer, 5);
    *window + field;
    Show();
    ASSERT_TRUE(TestDriver::TypeKeys(field, "\xCE\xA9mega"));
    EXPECT_EQ(field->Text(), "\xCE\xA9meg");
    EXPECT_EQ(std::string(buffer), "\xCE\xA9meg");
    EXPECT_EQ(LineOf(field)->text(), QStringLiteral(u"\u03a9meg"));
    // A two-byte letter where one byte is left is refused whole, never cut in half.
    ASSERT_TRUE(TestDriver::TypeKeys(field, "abcd\xC3\x9F"));
    EXPECT_EQ(field->Text(), "abcd");
    EXPECT_EQ(LineOf(field)->text(), QStringLiteral("abcd"));
    // A text set by the program is cut between its letters.
    field->SetText("Flu\xC3\x9F");
    EXPECT_EQ(field->Text(), "Flu\xC3\x9F");
    // "Fl" and one two-byte letter fill 4 bytes. The next two-byte letter would need bytes 5 and
    // 6, so the cut keeps 4.
    field->SetText("Fl\xC3\xBC\xC3\x9F");
    EXPECT_EQ(field->Text(), "Fl\xC3\xBC");
    EXPECT_EQ(LineOf(field)->text(), QStringLiteral(u"Fl\u00fc"));
}

TEST_F(KitText, TitlesShowTheirLettersAndOlderWindowsAnsiTextStillShows) {
    auto* title = new UIW_TITLE("Flu\xC3\x9Fwasser.tvf");
    *window + new UIW_BORDER + title;
    Show();
    // The two bytes of the letter show as one character, and the extension stays as written.
    EXPECT_EQ(ShownTitle(window), QStringLiteral(u"Flu\u00dfwasser.tvf"));
    title->SetText("\xCE\xA9mega.log");
    // Each title change is read only after the queue has run.
    driver.RunUntilIdle();
    EXPECT_EQ(ShownTitle(window), QStringLiteral(u"\u03a9mega.log"));
    // A text that is not UTF-8 was written in Windows ANSI: each byte is its Latin-1 letter.
    title->SetText("Flu\xDFwasser.tvf");
    driver.RunUntilIdle();
    EXPECT_EQ(ShownTitle(window), QStringLiteral(u"Flu\u00dfwasser.tvf"));
}

}  // namespace
