// The interface's colours, fonts and paragraph style.

#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/ParagraphStyles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <optional>

using ColourReader = const QColor &(*)();
using FontReader = const QFont &(*)();
// QTest columns carry values as meta types, so this type has to be declared before a row can hold
// it. The macro specialises a template and must stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(std::optional<AppFonts::FontSize>)

namespace {

// Components are fractions from 0 to 1. Passing them as double parameters also converts integer
// literals such as the 0 and 1 in some rows. A row value must have exactly the column's type, so
// an int streamed straight into a double column would stop the run.
void addColour(const char *name, ColourReader read, double red, double green, double blue)
{
    QTest::newRow(name) << read << red << green << blue;
}

} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestStyleTheme : public QObject
{
    Q_OBJECT
private slots:
    void colourHasItsComponents_data();
    void colourHasItsComponents();
    void sameColourUnderTwoNames();
    void namedFontHasItsSizeAndWeight_data();
    void namedFontHasItsSizeAndWeight();
    void fontAtSizeHasTheWeightAsked_data();
    void fontAtSizeHasTheWeightAsked();
    void fontSizeFromSize_data();
    void fontSizeFromSize();
    void chineseFontHasRealWeights_data();
    void chineseFontHasRealWeights();
    void latinTextKeepsALatinFace_data();
    void latinTextKeepsALatinFace();
    void theApplicationFontTakesTheSameOrder();
    void centredParagraphWraps();
};

void TestStyleTheme::colourHasItsComponents_data()
{
    QTest::addColumn<ColourReader>("read");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    // The row stores the function, not its result, so the colour is read only when the row runs.
    // The ".0" matters: 219 / 255.0 is about 0.8588, while 219 / 255 would be integer division and
    // give 0.
    addColour("viewBackgroundColour", &AppColours::viewBackgroundColour, 219 / 255.0, 219 / 255.0, 219 / 255.0);
    addColour("sideMenuBackgroundColour", &AppColours::sideMenuBackgroundColour, 0 / 255.0, 0 / 255.0, 0 / 255.0);
    addColour("topBarBackground", &AppColours::topBarBackground, 237 / 255.0, 237 / 255.0, 237 / 255.0);
    addColour("barDivider", &AppColours::barDivider, 190 / 255.0, 190 / 255.0, 190 / 255.0);
    addColour("toolbarDivider", &AppColours::toolbarDivider, 127 / 255.0, 127 / 255.0, 127 / 255.0);
    addColour("sideMenuTextColour", &AppColours::sideMenuTextColour, 1.0, 1.0, 1.0);
    addColour("defaultTextColour", &AppColours::defaultTextColour, 0.0, 0.0, 0.0);
    addColour("defaultLightTextColour", &AppColours::defaultLightTextColour, 73 / 255.0, 73 / 255.0, 73 / 255.0);
    addColour("darkTextColour", &AppColours::darkTextColour, 35 / 255.0, 35 / 255.0, 35 / 255.0);
    addColour("orangeWarningTextColour", &AppColours::orangeWarningTextColour, 229 / 255.0, 98 / 255.0, 1 / 255.0);
    addColour("redWarningTextColour", &AppColours::redWarningTextColour, 167 / 255.0, 39 / 255.0, 0 / 255.0);
    addColour("whiteText", &AppColours::whiteText, 1.0, 1.0, 1.0);
    addColour("powerOnGreen", &AppColours::powerOnGreen, 63 / 255.0, 192 / 255.0, 45 / 255.0);
    addColour("listRowBackgroundDefault", &AppColours::listRowBackgroundDefault, 235 / 255.0, 235 / 255.0, 235 / 255.0);
    addColour("listRowMyDeviceBackgroundDefault", &AppColours::listRowMyDeviceBackgroundDefault, 56 / 255.0, 56 / 255.0,
              56 / 255.0);
    addColour("listRowBackgroundHover", &AppColours::listRowBackgroundHover, 255 / 255.0, 255 / 255.0, 255 / 255.0);
    addColour("listRowBorder", &AppColours::listRowBorder, 152 / 255.0, 187 / 255.0, 216 / 255.0);
    addColour("listRowJoining", &AppColours::listRowJoining, 220 / 255.0, 231 / 255.0, 241 / 255.0);
    addColour("listRowErrorBackground", &AppColours::listRowErrorBackground, 254 / 255.0, 227 / 255.0, 215 / 255.0);
    addColour("buttonBlue", &AppColours::buttonBlue, 106 / 255.0, 162 / 255.0, 210 / 255.0);
    addColour("buttonDarkBlue", &AppColours::buttonDarkBlue, 15 / 255.0, 107 / 255.0, 186 / 255.0);
    addColour("buttonGrey", &AppColours::buttonGrey, 144 / 255.0, 144 / 255.0, 144 / 255.0);
    addColour("buttonDarkGrey", &AppColours::buttonDarkGrey, 104 / 255.0, 104 / 255.0, 104 / 255.0);
    addColour("upgradeBackground", &AppColours::upgradeBackground, 10 / 255.0, 31 / 255.0, 68 / 255.0);
    addColour("buttonTextWhite", &AppColours::buttonTextWhite, 1.0, 1.0, 1.0);
    addColour("serviceTileNormal", &AppColours::serviceTileNormal, 71 / 255.0, 139 / 255.0, 197 / 255.0);
    addColour("serviceTileHover", &AppColours::serviceTileHover, 8 / 255.0, 94 / 255.0, 168 / 255.0);
    addColour("serviceTileBlank", &AppColours::serviceTileBlank, 196 / 255.0, 196 / 255.0, 196 / 255.0);
    addColour("transferViewBorderColour", &AppColours::transferViewBorderColour, 182 / 255.0, 182 / 255.0, 182 / 255.0);
    addColour("transferViewBackground", &AppColours::transferViewBackground, 236 / 255.0, 236 / 255.0, 236 / 255.0);
    // These fractions are not whole 255ths: 0.93 * 255 is 237.15. A colour rounded to 237 / 255
    // would read 0.9294, about 0.0006 off, and would fail the tolerance used in the test.
    addColour("transferViewSendBackground", &AppColours::transferViewSendBackground, 0.93, 0.95, 0.97);
    addColour("transferViewSendBorder", &AppColours::transferViewSendBorder, 0.23, 0.64, 0.95);
    addColour("transferViewReceiveBackground", &AppColours::transferViewReceiveBackground, 0.93, 0.96, 0.92);
    addColour("transferViewReceiveBorder", &AppColours::transferViewReceiveBorder, 0.13, 0.78, 0);
    addColour("transferViewErrorBackground", &AppColours::transferViewErrorBackground, 0.98, 0.95, 0.95);
    addColour("transferViewErrorBorder", &AppColours::transferViewErrorBorder, 1, 0, 0);
    addColour("chatViewTopBarBackground", &AppColours::chatViewTopBarBackground, 31 / 255.0, 42 / 255.0, 51 / 255.0);
    addColour("chatGreenDot", &AppColours::chatGreenDot, 129 / 255.0, 211 / 255.0, 96 / 255.0);
    addColour("chatBlueDot", &AppColours::chatBlueDot, 71 / 255.0, 139 / 255.0, 197 / 255.0);
    addColour("chatReceivedMessageBackground", &AppColours::chatReceivedMessageBackground, 229 / 255.0, 239 / 255.0,
              225 / 255.0);
    addColour("chatSentMessageBackground", &AppColours::chatSentMessageBackground, 223 / 255.0, 232 / 255.0,
              239 / 255.0);
}

void TestStyleTheme::colourHasItsComponents()
{
    QFETCH(ColourReader, read);
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    const QColor &colour = read();
    // One 16-bit step is 1 / 65535, about 0.000015, so rounding stays well inside the tolerance.
    // One 8-bit step is about 0.0039, so a component that is wrong by a single step out of 255
    // still fails.
    constexpr double tolerance = 1e-4; // QColor keeps 16 bits per component
    QVERIFY2(qAbs(colour.redF() - red) < tolerance, qPrintable(QString::number(colour.redF())));
    QVERIFY2(qAbs(colour.greenF() - green) < tolerance, qPrintable(QString::number(colour.greenF())));
    QVERIFY2(qAbs(colour.blueF() - blue) < tolerance, qPrintable(QString::number(colour.blueF())));
    // Alpha is stored apart from the colour components, so a translucent colour would pass the
    // three checks above. This one requires it to be fully opaque.
    QCOMPARE(colour.alpha(), 255);
}

void TestStyleTheme::sameColourUnderTwoNames()
{
    // QColor's equality compares the stored components exactly, with no tolerance, so changing
    // either colour alone breaks this test. Both have rows for 71, 139, 197 in the table above.
    QCOMPARE(AppColours::serviceTileNormal(), AppColours::chatBlueDot());
}

void TestStyleTheme::namedFontHasItsSizeAndWeight_data()
{
    QTest::addColumn<FontReader>("read");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    // Weights are cast to int because the column is an int and the row value has to match that
    // type.
    QTest::newRow("heading") << &AppFonts::heading << 18 << int(QFont::Normal);
    QTest::newRow("body") << &AppFonts::body << 15 << int(QFont::Normal);
    QTest::newRow("tableRowHeading") << &AppFonts::tableRowHeading << 16 << int(QFont::DemiBold);
    QTest::newRow("tableRowSubHeading") << &AppFonts::tableRowSubHeading << 12 << int(QFont::Normal);
    QTest::newRow("topBarTitle") << &AppFonts::topBarTitle << 22 << int(QFont::DemiBold);
    QTest::newRow("topBarDetail") << &AppFonts::topBarDetail << 13 << int(QFont::DemiBold);
}

void TestStyleTheme::namedFontHasItsSizeAndWeight()
{
    QFETCH(FontReader, read);
    QFETCH(int, size);
    QFETCH(int, weight);
    const QFont &font = read();
    // pixelSize() is -1 for a font whose size was set in points, so this also requires the size to
    // be set in pixels.
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(int(font.weight()), weight);
    // family() gives only the first family of the font. Fallback families may follow it without
    // affecting this check.
    QCOMPARE(font.family(), QApplication::font().family());
    QCOMPARE(QFontInfo(font).pixelSize(), size); // the font resolves at that size
}

void TestStyleTheme::fontAtSizeHasTheWeightAsked_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    QTest::newRow("regular 17") << AppFonts::appFontWithSize(17) << 17 << int(QFont::Normal);
    QTest::newRow("semibold 14") << AppFonts::appSemiBoldFont(14) << 14 << int(QFont::DemiBold);
    QTest::newRow("bold 19") << AppFonts::appBoldFont(19) << 19 << int(QFont::Bold);
    // Truncation would give 12, so this row tells rounding apart from cutting off the fraction.
    QTest::newRow("fraction rounds") << AppFonts::appFontWithSize(12.6) << 13 << int(QFont::Normal);
    // QFont::setPixelSize() refuses sizes of zero or less, so a font asked for at 0 has to be
    // raised to 1 to get a pixel size at all.
    QTest::newRow("zero is the smallest") << AppFonts::appFontWithSize(0) << 1 << int(QFont::Normal);
    // Every ordering comparison with NaN is false, so a plain "smaller than 1" test would let it
    // through. This row keeps that case covered.
    QTest::newRow("NaN is the smallest") << AppFonts::appBoldFont(qQNaN()) << 1 << int(QFont::Bold);
}

void TestStyleTheme::fontAtSizeHasTheWeightAsked()
{
    QFETCH(QFont, font);
    QFETCH(int, size);
    QFETCH(int, weight);
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(font.family(), QApplication::font().family());
}

// The faces that draw a text in a font, as "family/style" and their weight
// in the font database: a face the database does not list as non-regular
// is regular, even when the font engine thickens its strokes.
QList<std::pair<QString, int>> facesDrawing(const QString &text, const QFont &font)
{
    // Glyph runs exist only for laid-out lines, so the begin, create, end sequence has to come
    // before glyphRuns(). No width is set on the line, so the single line takes the whole of a
    // short text.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<std::pair<QString, int>> faces;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // A glyph run has a single raw font. Text that falls back to a second face therefore comes
        // out as several runs, and the list gets an entry for each.
        const QRawFont raw = run.rawFont();
        // QFontDatabase::weight() gives -1 for a family and style it does not know. That value
        // fails both the heavier and the regular check in chineseFontHasRealWeights().
        faces.append(
            {raw.familyName() + u'/' + raw.styleName(), QFontDatabase::weight(raw.familyName(), raw.styleName())});
    }
    return faces;
}

void TestStyleTheme::chineseFontHasRealWeights_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("heavier");
    // Made while the language is Chinese (the named fonts are made before
    // any of them is used, once the language is known).
    const QLocale before;
    // The default locale is shared by the whole process. The rows hold finished QFont values, so
    // it can be put back as soon as they are built, and the tests that follow do not run in
    // Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTest::newRow("semibold 16") << AppFonts::appSemiBoldFont(16) << true;
    QTest::newRow("semibold 22") << AppFonts::appSemiBoldFont(22) << true;
    QTest::newRow("bold 14") << AppFonts::appBoldFont(14) << true;
    // The counterpart of the heavier rows: without it, a font that drew all Chinese text in bold
    // would pass.
    QTest::newRow("regular 15") << AppFonts::appFontWithSize(15) << false;
    QLocale::setDefault(before);
}

void TestStyleTheme::chineseFontHasRealWeights()
{
    QFETCH(QFont, font);
    QFETCH(bool, heavier);
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("Noto Sans CJK SC is not installed (scripts/deps installs it)");
    QCOMPARE(font.family(), QApplication::font().family()); // Latin text keeps the system font
    const auto faces = facesDrawing(QStringLiteral("设备名称"), font);
    // With no faces the loop below would check nothing and the row would pass.
    QVERIFY(!faces.isEmpty());
    for (const auto &[face, weight] : faces) {
        // The slash ends the family name in the "family/style" string, so a longer family name
        // that merely begins the same way does not match.
        QVERIFY2(face.startsWith(QStringLiteral("Noto Sans CJK SC/")), qPrintable(face));
        if (heavier)
            QVERIFY2(weight > QFont::Normal, qPrintable(face + u' ' + QString::number(weight)));
        else
            QCOMPARE(weight, int(QFont::Normal));
    }
}

// The family of the face that draws the character at `at` of the text.
QString familyDrawing(const QString &text, qsizetype at, const QFont &font)
{
    // The whole text is laid out, not just the one character, because the choice of face can
    // depend on the neighbours. A curly apostrophe belongs to no script of its own and is shaped
    // along with the text around it.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(int(at), 1);
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

// Judges the family as a whole by the writing systems listed for it, not by the glyph drawn. A
// Latin letter taken from a Chinese font therefore counts as coming from a Chinese face, which is
// what the Latin checks need to detect.
bool hasHan(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

void TestStyleTheme::latinTextKeepsALatinFace_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("WenQuanYi first, Chinese") << QStringLiteral("WenQuanYi Micro Hei") << true;
    QTest::newRow("Noto CJK first, Chinese") << QStringLiteral("Noto Sans CJK SC") << true;
    QTest::newRow("a Latin font, Chinese") << QStringLiteral("DejaVu Sans") << true;
    // With false the test leaves the default locale as it finds it. The expectations stay the
    // same: Latin text in a Latin face and Han text in a Chinese one.
    QTest::newRow("WenQuanYi first, English") << QStringLiteral("WenQuanYi Micro Hei") << false;
}

// Whatever the desktop's font, a peer name's Latin letters and its curly
// apostrophe come from a Latin face (no full-width gap after the
// apostrophe), and Han text from a Chinese face.
void TestStyleTheme::latinTextKeepsALatinFace()
{
    QFETCH(QString, desktop);
    QFETCH(bool, chinese);
    const QStringList installed = QFontDatabase::families();
    // The skip comes before the application font and locale are touched, because QSKIP returns at
    // once and would leave them changed.
    if (!installed.contains(desktop) || !installed.contains(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("the Chinese fonts are not installed (scripts/deps installs them)");
    const QFont before = QApplication::font();
    const QLocale language;
    // The desktop font and the language both have to be in place before the fonts below are made,
    // since each row is about fonts made under those conditions.
    QApplication::setFont(QFont(desktop));
    if (chinese)
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QList<QFont> fonts = {AppFonts::appFontWithSize(15), AppFonts::appSemiBoldFont(14),
                                AppFonts::appBoldFont(22)};
    // Both settings are restored before the first check. A failing QVERIFY2 returns from the
    // function, so restoring them later would let one failed row alter the tests after it.
    QLocale::setDefault(language);
    QApplication::setFont(before);

    const QString name = QStringLiteral("Anna’s iMac 的设备");
    for (const QFont &font : fonts) {
        // The index counts UTF-16 units. Every character of this name fits in one unit, so each
        // step is a whole character; a name with surrogate pairs would need a different loop.
        for (qsizetype at = 0; at < name.size(); ++at) {
            const QChar c = name.at(at);
            if (c.isSpace())
                continue;
            const QString family = familyDrawing(name, at, font);
            // The curly apostrophe has the script Common, not Han, so it is held to the Latin side
            // along with the letters.
            const bool han = c.script() == QChar::Script_Han;
            // familyDrawing() returns an empty name when nothing is drawn. It is caught here,
            // before hasHan() could take it for a family without Chinese.
            QVERIFY2(!family.isEmpty(), qPrintable(QString(c)));
            // Comparing for equality checks both directions: a Latin letter in a Chinese face
            // fails, and so does a Han character in a face without Chinese.
            QVERIFY2(hasHan(family) == han, qPrintable(QString(c) + u' ' + family));
        }
        // The apostrophe is about as wide as the straight one, not an em.
        const QFontMetricsF metrics(font);
        // Subtracting the two widths leaves the advance of the apostrophe as it sits between these
        // letters, including any kerning. At 15 pixels the limit below is 6.75, while a full-width
        // apostrophe would take about 15.
        const qreal apostrophe = metrics.horizontalAdvance(QStringLiteral("Anna’s"))
                                 - metrics.horizontalAdvance(QStringLiteral("Annas"));
        QVERIFY2(apostrophe < 0.45 * font.pixelSize(), qPrintable(font.families().join(u',')));
    }
}

// Widgets that keep the application font (a plain label, a tool tip) draw
// Latin text in a Latin face too, once the font is installed.
void TestStyleTheme::theApplicationFontTakesTheSameOrder()
{
    const QString desktop = QStringLiteral("WenQuanYi Micro Hei");
    if (!QFontDatabase::families().contains(desktop))
        QSKIP("the Chinese fonts are not installed (scripts/deps installs them)");
    const QFont before = QApplication::font();
    const QLocale language;
    // The size is given in points here, unlike the pixel sizes of the named fonts, so the check
    // below can tell whether installing the font keeps both the size and its unit.
    QApplication::setFont(QFont(desktop, 11));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    AppFonts::installApplicationFont();
    const QFont installed = QApplication::font();
    AppFonts::installApplicationFont(); // once more: no change
    const QFont again = QApplication::font();
    // Restored before the checks, as in the test above, because a failed check leaves the function
    // early.
    QLocale::setDefault(language);
    QApplication::setFont(before);

    QCOMPARE(installed.pointSize(), 11);
    // A second call that put its families in front again would make this list longer or reorder
    // it.
    QCOMPARE(again.families(), installed.families());
    // Han text comes first here and the Latin name after it, the reverse of the name in
    // latinTextKeepsALatinFace(), so the result cannot hang on which script opens the line.
    const QString text = QStringLiteral("您正在与 Anna’s iMac");
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at).isSpace())
            continue;
        const QString family = familyDrawing(text, at, installed);
        QVERIFY2(hasHan(family) == (text.at(at).script() == QChar::Script_Han),
                 qPrintable(text.at(at) + u' ' + family));
    }
}

void TestStyleTheme::fontSizeFromSize_data()
{
    using AppFonts::FontSize;
    QTest::addColumn<double>("size");
    QTest::addColumn<std::optional<FontSize>>("expected");
    // The sizes are those of the named fonts tested above. std::optional() deduces its type from
    // the value; the empty rows have nothing to deduce from and spell the type out, as it must
    // match the column.
    QTest::newRow("18") << 18.0 << std::optional(FontSize::heading);
    QTest::newRow("15") << 15.0 << std::optional(FontSize::bodyText);
    QTest::newRow("16") << 16.0 << std::optional(FontSize::tableRowHeading);
    QTest::newRow("12") << 12.0 << std::optional(FontSize::tableRowSubHeading);
    QTest::newRow("22") << 22.0 << std::optional(FontSize::topBarTitle);
    QTest::newRow("13") << 13.0 << std::optional(FontSize::topBarDetail);
    QTest::newRow("14") << 14.0 << std::optional<FontSize>();
    // Truncating to 13 would find topBarDetail, so this row requires a fractional size to match
    // nothing.
    QTest::newRow("13.5") << 13.5 << std::optional<FontSize>();
    QTest::newRow("0") << 0.0 << std::optional<FontSize>();
}

void TestStyleTheme::fontSizeFromSize()
{
    QFETCH(double, size);
    QFETCH(std::optional<AppFonts::FontSize>, expected);
    const std::optional<AppFonts::FontSize> found = AppFonts::fromSize(size);
    // This has to come first: a mismatch returns here, so *found is read below only when it holds
    // a value.
    QCOMPARE(found.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(int(*found), int(*expected));
        // Checks the way back as well: 18 gives heading, and the size of heading must be 18 again.
        QCOMPARE(AppFonts::sizeOf(*found), size);
    }
}

void TestStyleTheme::centredParagraphWraps()
{
    const QTextOption option = ParagraphStyles::centerAlign();
    // The whole set of flags is compared, so a vertical alignment added to the horizontal one
    // would fail too.
    QCOMPARE(option.alignment(), Qt::AlignHCenter);
    QCOMPARE(option.wrapMode(), QTextOption::WordWrap);
}

// Creates the application object before any slot runs, which the fonts and the font database
// depend on. The moc file is included after it because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(TestStyleTheme)
#include "test_style_theme.moc"
