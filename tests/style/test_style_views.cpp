// Text measuring, the frame text, the debugging borders and the plain label.

#include "widgets/style/AppFonts.h"
#include "widgets/style/Background.h"
#include "widgets/style/TextField.h"
#include "widgets/style/TextMeasure.h"
#include "widgets/style/ViewDebug.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace {

// The family comes from the platform, so expected sizes in these tests are computed from the font
// rather than written as literals. Only the pixel size is pinned, which keeps the display's
// resolution out of the result.
QFont measuringFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

// The height of one line of the font, as the text layout gives it.
qreal lineHeight(const QFont &font)
{
    QTextLayout layout(QStringLiteral("X"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Has to be set before the height is read: QTextLine leaves the font's leading out of its
    // height by default, and every expected height below builds on this value.
    line.setLeadingIncluded(true);
    line.setLineWidth(1000);
    const qreal height = line.height();
    layout.endLayout();
    return height;
}

qreal advance(const QString &text, const QFont &font)
{
    // This is the pen advance from the font metrics, not a layout's width. The two can differ by a
    // fraction, so tests compare them with a pixel of tolerance.
    return QFontMetricsF(font).horizontalAdvance(text);
}

QList<QWidget *> subBordersOf(const QWidget &widget)
{
    // Direct children only: a recursive search would also return the borders of nested widgets,
    // and the counts per widget would no longer show that each has exactly one.
    return widget.findChildren<QWidget *>(ViewDebug::subBorderName(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, whose QFETCH calls must match the
// column names and types.
class TestStyleViews : public QObject
{
    Q_OBJECT
private slots:
    // rounding rules
    void heightRounding_data();
    void heightRounding();
    void widthRounding_data();
    void widthRounding();
    // measuring
    void heightCountsLines_data();
    void heightCountsLines();
    void heightOfWrappedText();
    void widthOfTheWidestLine_data();
    void widthOfTheWidestLine();
    void widthCountsOnlyLinesThatFit();
    void aBoxLowerThanTheLineMeasuresItsFirstLine();
    void rectNeverWraps();
    void unusableBoundsGiveNoLines();
    // frame text
    void decimalText_data();
    void decimalText();
    void frameStringOfAWidget();
    // borders
    void subBordersOnEveryDescendantOnce();
    void subBorderFollowsItsWidget();
    void subBorderIsDrawnOverTheContent();
    // label
    void labelShowsPlainText();
    void labelIsAPassiveTransparentFit();
    void styledLabelDrawsInItsColourEverywhere();
    void centredLabelWrapsFromItsTop();
    void backgroundFillsBehindChildren();
};

void TestStyleViews::heightRounding_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("height");
    // Four is added first and the sum is then rounded up: 17.2 + 4 = 21.2 gives 22, while 17 + 4
    // stays 21. Unused text therefore still has a height of 4.
    QTest::newRow("17.2") << 17.2 << 22.0;
    QTest::newRow("17") << 17.0 << 21.0;
    QTest::newRow("0") << 0.0 << 4.0;
    QTest::newRow("16.01") << 16.01 << 21.0;
}

void TestStyleViews::heightRounding()
{
    QFETCH(double, used);
    QFETCH(double, height);
    QCOMPARE(TextMeasure::heightForUsedHeight(used), height);
}

void TestStyleViews::widthRounding_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("width");
    // Widths are only rounded up, with nothing added, unlike heights: 40.01 gives 41, a whole 40
    // stays 40 and 0 stays 0.
    QTest::newRow("40.01") << 40.01 << 41.0;
    QTest::newRow("40") << 40.0 << 40.0;
    QTest::newRow("0") << 0.0 << 0.0;
}

void TestStyleViews::widthRounding()
{
    QFETCH(double, used);
    QFETCH(double, width);
    QCOMPARE(TextMeasure::widthForUsedWidth(used), width);
}

void TestStyleViews::heightCountsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << QStringLiteral("Hello") << 1;
    // Empty text still takes one line's height, and a line feed at the end opens another, empty
    // line, so "one\n" counts two. CR LF counts as a single break.
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("line feeds") << QStringLiteral("one\ntwo\nthree") << 3;
    QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo") << 2;
    QTest::newRow("empty paragraph") << QStringLiteral("one\n\nthree") << 3;
    QTest::newRow("trailing line feed") << QStringLiteral("one\n") << 2;
}

void TestStyleViews::heightCountsLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    const QFont font = measuringFont();
    // The sum is rounded once, not line by line. With a line height of 15.6, three lines give 46.8
    // + 4 = 50.8, so 51; rounding each line first would give 52.
    QCOMPARE(TextMeasure::textHeight(text, font, 1000), std::ceil(lines * lineHeight(font) + 4));
}

void TestStyleViews::heightOfWrappedText()
{
    const QFont font = measuringFont();
    const QString word = QStringLiteral("mmmm");
    const QString text = QStringList{word, word, word, word}.join(QLatin1Char(' '));
    // Room for two words a line: two lines.
    const qreal twoWords = advance(word + QLatin1Char(' ') + word, font) + 1;
    // The width is taken from the font itself with one pixel to spare, so a third word cannot fit
    // on a line whatever font the platform supplies.
    QCOMPARE(TextMeasure::textHeight(text, font, twoWords), std::ceil(2 * lineHeight(font) + 4));
    // A word longer than the width breaks inside it rather than overflowing.
    const qreal narrow = advance(QStringLiteral("mm"), font) + 0.5;
    // Two of the four letters fit, and the extra half pixel is too little for a third, so the word
    // splits into two lines of two.
    QCOMPARE(TextMeasure::textHeight(word, font, narrow), std::ceil(2 * lineHeight(font) + 4));
}

void TestStyleViews::widthOfTheWidestLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widest");
    QTest::newRow("one line") << QStringLiteral("Start Chat") << QStringLiteral("Start Chat");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("second line widest") << QStringLiteral("ab\nabcdefgh") << QStringLiteral("abcdefgh");
    QTest::newRow("first line widest") << QStringLiteral("abcdefgh\nab") << QStringLiteral("abcdefgh");
}

void TestStyleViews::widthOfTheWidestLine()
{
    QFETCH(QString, text);
    QFETCH(QString, widest);
    const QFont font = measuringFont();
    // The last argument bounds the height here, whereas for textHeight it bounds the width. 1000
    // leaves room for both lines of any row.
    const qreal width = TextMeasure::textWidth(text, font, 1000);
    QCOMPARE(width, std::ceil(TextMeasure::textRect(widest, font).width()));
    // A second check that does not go through TextMeasure, so an error shared by textWidth and
    // textRect would still show.
    QVERIFY(qAbs(width - std::ceil(advance(widest, font))) <= 1);
}

void TestStyleViews::widthCountsOnlyLinesThatFit()
{
    const QFont font = measuringFont();
    const QString text = QStringLiteral("ab\nabcdefgh");
    // One pixel over a single line: the second line would end at twice the line height, beyond the
    // bound. Doubled, the bound holds both lines and the wider second one counts.
    const qreal oneLine = lineHeight(font) + 1;
    QCOMPARE(TextMeasure::textWidth(text, font, oneLine),
             std::ceil(TextMeasure::textRect(QStringLiteral("ab"), font).width()));
    QVERIFY(TextMeasure::textWidth(text, font, oneLine) < TextMeasure::textWidth(text, font, 2 * oneLine));
}

// A one-line box lower than the font's line (a tall CJK font in a box sized
// for a Latin one) still shows its line, so the line's width is measured.
void TestStyleViews::aBoxLowerThanTheLineMeasuresItsFirstLine()
{
    const QFont font = measuringFont();
    const QString text = QStringLiteral("Bob\nabcdefgh");
    const qreal low = lineHeight(font) - 3;
    // Guards the premise: a bound of zero or less would test unusable bounds instead of a box that
    // is merely too low.
    QVERIFY(low > 0);
    QCOMPARE(TextMeasure::textWidth(text, font, low),
             std::ceil(TextMeasure::textRect(QStringLiteral("Bob"), font).width()));
    // The used height is the full height of the line, not the lower height of the box, so the
    // result may be taller than the bound passed in.
    QCOMPARE(TextMeasure::usedRect(text, font, QSizeF(1000, low), false).height(), lineHeight(font));
}

void TestStyleViews::rectNeverWraps()
{
    const QFont font = measuringFont();
    QStringList words;
    // Enough words to run far past the 1000 pixels used as a roomy bound elsewhere, so a hidden
    // width limit would show up as a second line.
    for (int i = 0; i < 300; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    const QString longLine = words.join(QLatin1Char(' '));
    const QRectF rect = TextMeasure::textRect(longLine, font);
    QCOMPARE(rect.topLeft(), QPointF(0, 0));
    QCOMPARE(rect.height(), lineHeight(font));
    QVERIFY(qAbs(rect.width() - advance(longLine, font)) <= 1);
}

void TestStyleViews::unusableBoundsGiveNoLines()
{
    const QFont font = measuringFont();
    const QString text = QStringLiteral("some text");
    // A negative or NaN height admits no line at all, not even the first, which a low but positive
    // height still shows.
    QCOMPARE(TextMeasure::textWidth(text, font, -5), 0.0);
    QCOMPARE(TextMeasure::textWidth(text, font, qQNaN()), 0.0);
    // No width at all: one character a line, but the layout ends.
    QVERIFY(TextMeasure::textHeight(text, font, 0) > TextMeasure::textHeight(text, font, 1000));
    // An infinite width must behave like a merely large one: the short text stays on one line in
    // both cases.
    QCOMPARE(TextMeasure::textHeight(text, font, qInf()), TextMeasure::textHeight(text, font, 1000));
}

void TestStyleViews::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Whole numbers keep one decimal, fractions show no binary rounding digits, and large values
    // are written out instead of switching to an exponent.
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("whole") << 10.0 << QStringLiteral("10.0");
    QTest::newRow("half") << 12.5 << QStringLiteral("12.5");
    QTest::newRow("negative") << -3.0 << QStringLiteral("-3.0");
    QTest::newRow("tenth") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("large") << 1e16 << QStringLiteral("10000000000000000.0");
}

void TestStyleViews::decimalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ViewDebug::decimalText(value), text);
}

void TestStyleViews::frameStringOfAWidget()
{
    QWidget parent;
    QWidget child(&parent);
    // The position is relative to the parent, and that is what the frame text reports. The widgets
    // need not be shown for it.
    child.setGeometry(10, 20, 30, 40);
    QCOMPARE(ViewDebug::frameString(&child), QStringLiteral("x: 10.0, y: 20.0 | w: 30.0, h: 40.0"));
    // A null widget is allowed and gives an empty text.
    QCOMPARE(ViewDebug::frameString(nullptr), QString());
}

void TestStyleViews::subBordersOnEveryDescendantOnce()
{
    QWidget root;
    auto *a = new QWidget(&root);
    auto *b = new QWidget(a);
    auto *c = new QLabel(QStringLiteral("c"), &root);
    ViewDebug::showSubBorders(&root);
    ViewDebug::showSubBorders(&root); // a second call adds nothing
    // The widget passed in gets no border itself; only its descendants do, including b, which is
    // two levels down.
    QCOMPARE(subBordersOf(root).size(), 0);
    for (QWidget *widget : {a, b, static_cast<QWidget *>(c)}) {
        const auto borders = subBordersOf(*widget);
        QCOMPARE(borders.size(), 1);
        // The border lies over its widget, so without this attribute it would take the clicks
        // meant for the content.
        QVERIFY(borders.first()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Borders are child widgets too; if they were treated as content, each call would nest
        // another level.
        QCOMPARE(subBordersOf(*borders.first()).size(), 0); // borders get none
    }
}

void TestStyleViews::subBorderFollowsItsWidget()
{
    QWidget root;
    root.resize(200, 200);
    auto *child = new QWidget(&root);
    child->setGeometry(10, 10, 50, 40);
    // Shown before the borders are added on purpose: Qt keeps a child added to a visible parent
    // hidden until it is shown explicitly, which the visibility check below relies on.
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    ViewDebug::showSubBorders(&root);
    // value(0) yields a null pointer for an empty list, so a missing border fails the next check
    // instead of crashing.
    QWidget *border = subBordersOf(*child).value(0);
    QVERIFY(border);
    QCOMPARE(border->geometry(), QRect(0, 0, 50, 40));
    QVERIFY(border->isVisible());
    child->resize(120, 90);
    // Checked without running the event loop, so the border has to follow within the resize
    // itself.
    QCOMPARE(border->geometry(), QRect(0, 0, 120, 90));
    // A child added later goes under the border.
    auto *late = new QWidget(child);
    late->setGeometry(child->rect());
    late->show();
    // Qt keeps children in stacking order with the topmost last. The check retries while events
    // run, so the border may be raised a little after the new child arrives.
    QTRY_COMPARE(child->children().last(), static_cast<QObject *>(border));
}

void TestStyleViews::subBorderIsDrawnOverTheContent()
{
    QWidget root;
    root.resize(100, 100);
    auto *child = new QWidget(&root);
    child->setGeometry(20, 20, 60, 60);
    // A filled white ground fixes what the pixels are compared with; otherwise the result would
    // depend on the platform's palette.
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, Qt::white);
    child->setPalette(palette);
    ViewDebug::showSubBorders(&root);
    const QImage image = child->grab().toImage();
    QCOMPARE(image.pixelColor(30, 30), QColor(Qt::white)); // inside: untouched
    // White has a lightness of 255, so a limit of 200 proves that something darker was drawn
    // without tying the test to one border colour.
    QVERIFY(image.pixelColor(0, 30).lightness() < 200);    // left edge
    QVERIFY(image.pixelColor(30, 0).lightness() < 200);    // top edge
}

void TestStyleViews::labelShowsPlainText()
{
    const QString markup = QStringLiteral("<b>x</b>");
    // Made without a parent, so the test has to delete the label itself.
    std::unique_ptr<QLabel> label(TextField::label(markup));
    // QLabel's default format detects markup by itself and would show this text as a bold x, so
    // plain text has to be set explicitly.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), markup);
    // Shown literally: as wide as the tags and the x written out.
    QVERIFY(label->width() >= advance(markup, label->font()) - 1);
}

void TestStyleViews::labelIsAPassiveTransparentFit()
{
    QWidget parent;
    QLabel *label = TextField::label(QStringLiteral("Device name:"), &parent);
    QCOMPARE(label->parent(), &parent);
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(label->frameShape(), QFrame::NoFrame);
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::Window).alpha(), 0);
    // The label already has its fitting size when it is returned; no layout has run here.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() >= advance(label->text(), label->font()) - 1);
}

namespace {

// The pixels of `widget` drawn on white that are clearly `colour`'s.
int pixelsOf(QWidget *widget, const QColor &colour)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren alone leaves out the widget's own window background, so the white fill stays
    // behind the text.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by less than 40, which admits the nearly solid pixels of
            // smoothed glyph edges. For the red used below, white is 255 away in green and blue
            // and is not counted.
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestStyleViews::styledLabelDrawsInItsColourEverywhere()
{
    const QColor red(220, 0, 0);
    const QFont font = AppFonts::appSemiBoldFont(17);
    QWidget plain;
    QLabel *free = TextField::label(QStringLiteral("<i>Join</i>"), font, red, &plain);
    QCOMPARE(free->textFormat(), Qt::PlainText);
    QCOMPARE(free->font().pixelSize(), 17);
    QCOMPARE(free->size(), free->sizeHint());
    QVERIFY(pixelsOf(free, red) > 0);

    // Inside an item view a widget takes the view's text role: still red.
    QStandardItemModel model(1, 1);
    QTableView table;
    table.setModel(&model);
    table.resize(300, 100);
    auto *cell = new QWidget;
    QLabel *inView = TextField::label(QStringLiteral("Ctrl+N"), font, red, cell);
    // The table takes ownership of the cell, and the label goes with it as the cell's child.
    table.setIndexWidget(model.index(0, 0), cell);
    table.show();
    // The colour is looked up through the role in effect, which may be inherited from the view,
    // and not through a fixed text role.
    QCOMPARE(inView->palette().color(inView->foregroundRole()), red);
    QVERIFY(pixelsOf(inView, red) > 0);
}

void TestStyleViews::centredLabelWrapsFromItsTop()
{
    QLabel *label = TextField::centredLabel(QStringLiteral("a b"), AppFonts::appFontWithSize(13), Qt::blue);
    std::unique_ptr<QLabel> owned(label);
    // With top alignment, any height beyond the text stays below it instead of being split above
    // and below.
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::blue));
}

void TestStyleViews::backgroundFillsBehindChildren()
{
    const QColor green(0, 160, 0);
    QWidget panel;
    panel.resize(40, 40);
    Background::fill(&panel, green);
    auto *child = new QWidget(&panel);
    child->setGeometry(0, 0, 10, 10);
    // The sampled pixel lies outside the child's 10 by 10 corner, so it shows the panel's own
    // fill.
    QCOMPARE(panel.grab().toImage().pixelColor(30, 30), green);
    Background::fill(nullptr, green); // nothing to fill: no crash
}

// Supplies main() with the application object that the fonts and widgets above need. The moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStyleViews)
#include "test_style_views.moc"
