/*
 * Checks the rune catalogue's embedded texts and pictures against fixed expectations. Texts come
 * from one lazily loaded TextStore, keyed by label strings that InterpretationLabel and GuideLabel
 * compute. The text tests split each caption on CRLF and compare its lines with the kRunes table
 * of headings and size targets. The picture tests load the image list strip once and compare tiles
 * with the rune-back bitmap: they count pure red glyph pixels, match rendered numerals by overlap
 * and measure contrast around the black numerals. The tests share only the static store, the image
 * list and the constant table, so they do not depend on each other's order.
 */
#include "oracle/RuneCatalogue.h"
#include "platform/Bitmap.h"
#include "platform/ImageList.h"

#include "support/Printers.h"
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace oracle;

namespace {

struct RuneRow {
    const char* heading;
    int characters, lines;
    const char* line6; // null: no "РУНА В ГАДАНИИ." block
};

// Heading lines are exact; the sizes are the targets the texts keep within 15 %.
const RuneRow kRunes[kRuneCount] = {
    {"РУНА -  АС.", 810, 23, ""},         {"РУНА - Б (Берёза).", 3093, 78, ""},
    {"РУНА - В (Веди).", 595, 15, ""},    {"РУНА - Г (Глаголь). ", 2267, 60, ""},
    {"РУНА - Д (Добро).", 1280, 34, ""},  {"РУНА - Е (Есть).", 1422, 33, ""},
    {"РУНА - Ж (Живете).", 1052, 28, ""}, {"РУНА - З (Земля).", 730, 20, ""},
    {"РУНА - И (Иже).", 2089, 44, ""},    {"РУНА - К (Како).", 3221, 71, ""},
    {"РУНА - Л (Людие).", 3310, 68, ""},  {"РУНА - М (Мыслите).", 1982, 44, ""},
    {"РУНА - Н (Наш).", 2087, 42, " "},   {"РУНА - О (Он).", 1517, 33, ""},
    {"РУНА - П (Покой).", 1640, 36, ""},  {"РУНА - Р (Рцы).", 2650, 52, ""},
    {"РУНА - С (Слово).", 1150, 32, ""},  {"РУНА - Т (Твёрдо).", 2156, 47, " "},
    {"РУНА - У (Ук).", 1934, 52, ""},     {"РУНА - Ф (Ферт).", 1496, 36, ""},
    {"РУНА - Х (Хер).", 1311, 28, " "},   {"РУНА - Ч (Чары).", 718, 17, ""},
    {"РУНА - Ы.", 2031, 43, ""},          {"Руна - Зело (Очень,много).", 1232, 25, nullptr},
};

// A function-local static, so the embedded texts load once, on first use, and every test reads the
// same store.
const TextStore& Store() {
    static const TextStore store = TextStore::LoadEmbedded();
    return store;
}

// Splits only on "\r\n", so a lone "\n" stays inside a line. Stored texts end without a break, so
// there is no empty last element, and an empty caption yields one empty line. Callers index fixed
// positions such as [2], which assumes the caption has that many lines.
QStringList Lines(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

// Guide lines are centred with leading spaces; for example, Spaces(20) + kOpenInOrder is the first
// line of the four-rune guide.
QString Spaces(int n) {
    return QString(n, u' ');
}

const QString kOpenInOrder = QStringLiteral("ОТКРЫВАЙТЕ РУНЫ ПО ПОРЯДКУ!");
const QString kMeanings = QStringLiteral("Значения рун в этом раскладе следующие:");

} // namespace

// Runes 1..24 map to sLabel1..sLabel24, and numbers outside that range give an empty string. Guide
// labels follow on: 4 gives sLabel25 and 6 gives sLabel27, so guide k maps to sLabel(k + 21), and
// 1 has none. The store holds 27 captions, and an unknown label reads as empty.
TEST(Catalogue, LabelsAreKeyedByNumber) {
    EXPECT_EQ(InterpretationLabel(1), "sLabel1");
    EXPECT_EQ(InterpretationLabel(24), "sLabel24");
    EXPECT_EQ(InterpretationLabel(0), QString());
    EXPECT_EQ(InterpretationLabel(25), QString());
    EXPECT_EQ(GuideLabel(4), "sLabel25");
    EXPECT_EQ(GuideLabel(6), "sLabel27");
    EXPECT_EQ(GuideLabel(1), QString());
    EXPECT_EQ(Store().Count(), 27);
    EXPECT_EQ(Store().Caption("sLabel28"), QString());
}

TEST(Catalogue, EveryRuneNameIsTheOneItsTextIsHeadedWith) {
    std::set<QString> names;
    for (int n = 1; n <= kRuneCount; ++n) {
        const QString name = RuneName(n);
        ASSERT_FALSE(name.isEmpty()) << n;
        names.insert(name);
        // The heading gives the name in brackets or as a word after the dash.
        const QString heading = Lines(Store().Caption(InterpretationLabel(n)))[2];
        // The name is inserted into the pattern as it stands. The pattern needs a dash or an
        // opening bracket, optional spaces, the name, then a period, a closing bracket or a space,
        // so a name N matches "(N)" or "- N." in the heading.
        const QRegularExpression word(QStringLiteral("[-(]\\s*%1[.) ]").arg(name),
                                      QRegularExpression::CaseInsensitiveOption);
        const bool named = heading.contains(word);
        EXPECT_TRUE(named) << n << " " << name.toStdString() << " / " << heading.toStdString();
    }
    // Equal sizes mean no two runes share a name.
    EXPECT_EQ(int(names.size()), kRuneCount);
    EXPECT_EQ(RuneName(0), QString());
    EXPECT_EQ(RuneName(25), QString());
}

// ToLogForm turns each bare "\n" into "\r\n", leaves existing pairs alone and drops the final
// break, so "a\nb\n" becomes "a\r\nb". In each caption, equal counts of '\r', '\n' and "\r\n" mean
// every break is a CRLF and no carriage return stands alone.
TEST(Catalogue, StoredTextsUseCrLfWithNoBreakAfterTheLastLine) {
    EXPECT_EQ(TextStore::ToLogForm("a\nb\n"), "a\r\nb");
    EXPECT_EQ(TextStore::ToLogForm("a\r\n\nb"), "a\r\n\r\nb");
    for (int n = 1; n <= 27; ++n) {
        const QString text = Store().Caption(QStringLiteral("sLabel%1").arg(n));
        EXPECT_FALSE(text.endsWith(u'\n')) << n;
        EXPECT_EQ(text.count(u'\r'), text.count(u'\n')) << n;
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n')) << n;
    }
}

TEST(Catalogue, EveryInterpretationFollowsTheLayout) {
    int withAnalogues = 0;
    for (int n = 1; n <= kRuneCount; ++n) {
        SCOPED_TRACE("rune " + std::to_string(n));
        const RuneRow& row = kRunes[n - 1];
        const QString text = Store().Caption(InterpretationLabel(n));
        const QStringList lines = Lines(text);
        // More than 8 lines keeps the fixed indices up to bodyStart in range.
        ASSERT_GT(lines.size(), 8);
        EXPECT_EQ(lines[0], QString());
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines[2], QString::fromUtf8(row.heading));
        EXPECT_EQ(lines[3], QString());
        int bodyStart = 4;
        if (row.line6) {
            EXPECT_EQ(lines[4], QStringLiteral("РУНА В ГАДАНИИ."));
            EXPECT_EQ(lines[5], QString::fromUtf8(row.line6));
            bodyStart = 6;
        } else {
            EXPECT_FALSE(lines.contains(QStringLiteral("РУНА В ГАДАНИИ.")));
        }
        EXPECT_FALSE(lines[bodyStart].trimmed().isEmpty());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 77) << line.toStdString();
        // For rune 1, 810 ± 121.5 accepts 689 to 931 characters, and 23 ± 3.45 lines accepts 20 to
        // 26.
        EXPECT_NEAR(text.size(), row.characters, row.characters * 0.15);
        EXPECT_NEAR(lines.size(), row.lines, row.lines * 0.15);
        EXPECT_FALSE(text.contains(u'&'));
        EXPECT_FALSE(text.contains(u'\t'));
        withAnalogues += std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("Аналог"));
        });
    }
    // Integer division: with 24 runes, kRuneCount / 2 is 12, so at least 13 texts need a line
    // starting "Аналог".
    EXPECT_GT(withAnalogues, kRuneCount / 2);
}

// The bodies are broken at one width, so that the log's right edge stays
// even from rune to rune: every line of a paragraph but its last is as full as
// the width allows, a dash stays with the word before it, and nothing trails.
// An inset verse (its lines begin with spaces) and each "Аналог" line stand
// as written. tools/texts/wrap.py breaks the files this way.
TEST(Catalogue, EveryBodyIsBrokenAtOneWidth) {
    constexpr int kBodyWidth = 68;
    // Such lines never take words from the line before, so they end a paragraph for the fullness
    // check.
    auto keptAsWritten = [](const QString& line) {
        return line.startsWith(u' ') || line.startsWith(QStringLiteral("Аналог"));
    };
    // The first piece the breaker moves as a whole: a word, with a dash after it.
    auto firstPiece = [](const QString& line) {
        const QStringList words = line.split(u' ');
        // "слово - другое" gives "слово -", 7 characters, so the line above it must be longer than
        // 60 for 60 + 1 + 7 to exceed 68.
        return words.size() > 1 && words[1] == QStringLiteral("-") ? words[0] + QStringLiteral(" -")
                                                                   : words[0];
    };
    for (int n = 1; n <= kRuneCount; ++n) {
        SCOPED_TRACE("rune " + std::to_string(n));
        const QStringList lines = Lines(Store().Caption(InterpretationLabel(n)));
        // Same start rule as the layout test; the heading block above it is not broken at the body
        // width.
        const int bodyStart = kRunes[n - 1].line6 ? 6 : 4;
        int verses = 0;
        for (int i = bodyStart; i < lines.size(); ++i) {
            const QString& line = lines[i];
            SCOPED_TRACE(line.toStdString());
            EXPECT_LE(line.size(), kBodyWidth);
            // Empty lines separate paragraphs and indented lines are verse; both skip the breaking
            // checks, and only the indented ones are counted.
            if (line.isEmpty() || line.startsWith(u' ')) {
                verses += line.startsWith(u' ');
                continue;
            }
            EXPECT_FALSE(line.endsWith(u' '));
            EXPECT_FALSE(line.startsWith(QStringLiteral("- ")));
            // A line must be full only when the next line continues the same paragraph, so the
            // last line of a paragraph may be short.
            const bool paragraphGoesOn =
                i + 1 < lines.size() && !lines[i + 1].isEmpty() && !keptAsWritten(lines[i + 1]);
            if (paragraphGoesOn)
                EXPECT_GT(line.size() + 1 + firstPiece(lines[i + 1]).size(), kBodyWidth)
                    << "the next line's first word fits here";
        }
        // An inset verse is more than a stray indented line.
        EXPECT_NE(verses, 1);
    }
}

TEST(Catalogue, FourRuneGuideIsExact) {
    // Expected text: the last line keeps its trailing space.
    const QString expected =
        QStringList{
            Spaces(20) + kOpenInOrder,
            "",
            Spaces(14) + kMeanings,
            "",
            "1.нынешнее положение вещей",
            "2.препятствия, преграды, источник проблем, сдерживающая сила",
            "3.позитивные факторы, то, что помогает в данной ситуации",
            "4.то, что получится в результате ",
        }
            .join("\r\n");
    EXPECT_EQ(Store().Caption(GuideLabel(4)), expected);
    // 289 includes two characters for each of the 7 CRLF breaks.
    EXPECT_EQ(expected.size(), 289);
}

TEST(Catalogue, CrossAndSixRuneGuidesKeepTheirExactLines) {
    const QStringList cross = Lines(Store().Caption(GuideLabel(5)));
    // Both the total size and the line count are pinned, so any change in spacing shows.
    EXPECT_EQ(Store().Caption(GuideLabel(5)).size(), 597);
    ASSERT_EQ(cross.size(), 15);
    EXPECT_EQ(cross[0], Spaces(20) + kOpenInOrder);
    EXPECT_EQ(cross[1], QString());
    for (int i = 2; i <= 6; ++i) {
        EXPECT_TRUE(cross[i].startsWith(u' ') && !cross[i].startsWith(QStringLiteral("  ")));
        EXPECT_GT(cross[i].size(), 20);
    }
    EXPECT_EQ(cross[7], Spaces(14));
    EXPECT_EQ(cross[8], Spaces(15) + kMeanings);
    EXPECT_EQ(cross[9], QString());
    EXPECT_EQ(cross.mid(10), (QStringList{
                                 "1.прошлое, первопричина нынешней ситуации",
                                 "2.нынешнее положение вещей",
                                 "3.будущее, то, что получится в результате",
                                 "4.позитивные факторы, то, что помогает в данной ситуации",
                                 "5.препятствия, преграды, источник проблем, сдерживающая сила",
                             }));

    const QStringList six = Lines(Store().Caption(GuideLabel(6)));
    EXPECT_EQ(Store().Caption(GuideLabel(6)).size(), 339);
    ASSERT_EQ(six.size(), 13);
    EXPECT_EQ(six[0], Spaces(23) + kOpenInOrder);
    EXPECT_EQ(six[1], QString());
    EXPECT_FALSE(six[2].isEmpty());
    EXPECT_FALSE(six[3].isEmpty());
    EXPECT_EQ(six[4], QString());
    EXPECT_EQ(six[5], Spaces(27) + QStringLiteral("Отвечают же они на следующее:"));
    EXPECT_EQ(six[6], QString());
    EXPECT_EQ(six.mid(7), (QStringList{
                              "1.Какова моя натура?",
                              "2.Зачем я родился?",
                              "3.Каково моё призвание?",
                              "4.Какова моя Судьба?",
                              "5.Каков мой крест (т.е., испытания)?",
                              "6.Какова моя сущность?",
                          }));
}

// ---- Pictures -------------------------------------------------------------

namespace {

// Glyph pixels on the rune faces are matched by exact equality, so a red that is one step off is
// not counted.
constexpr platform::TColor kPureRed = platform::RGBColor(255, 0, 0);

// Visits every pixel row by row and adds 1 for each one the predicate accepts.
int CountPixels(const platform::Bitmap& b, const std::function<bool(platform::TColor)>& pred) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += pred(b.Pixel(x, y));
    return n;
}

// All three channels must be below 40: (39, 39, 39) is dark, (40, 0, 0) is not.
bool IsDark(platform::TColor c) {
    const uint32_t u = static_cast<uint32_t>(c);
    return platform::GetRValue(u) < 40 && platform::GetGValue(u) < 40 &&
           platform::GetBValue(u) < 40;
}

const platform::TImageList& Pictures() {
    // Built once: the strip is cut into pictures of kPictureWidth by kPictureHeight.
    static const platform::TImageList list = [] {
        platform::TImageList l(kPictureWidth, kPictureHeight);
        l.LoadStrip(platform::Bitmap::Load(kImageListResource));
        return l;
    }();
    return list;
}

// The black mask of numeral `digit` as the serif face draws it, centred.
std::vector<bool> NumeralMask(int digit) {
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(52);
    font.setBold(true);
    QPainterPath path;
    // The text is laid out with its baseline at y = 0, and the bounding box is measured so the
    // shape can be centred. Using made-up widths, a box 30 wide with left edge 2 in a 60-wide
    // picture moves by 15 - 2 = 13.
    path.addText(0, 0, font, QString::number(digit));
    const QRectF r = path.boundingRect();
    QPainter p(&img);
    p.fillPath(path.translated((kPictureWidth - r.width()) / 2 - r.left(),
                               (kPictureHeight - r.height()) / 2 - r.top()),
               Qt::black);
    std::vector<bool> mask;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            mask.push_back(qGray(img.pixel(x, y)) < 128);
    return mask;
}

// Intersection over union: 30 pixels in both and 50 in either give 0.6, and two empty masks give
// 0. It indexes b by a's size, so b must be at least as long.
double Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / either : 0.0;
}

} // namespace

TEST(Catalogue, ThePictureSetHasItsRoles) {
    const auto& list = Pictures();
    ASSERT_EQ(list.Count(), kPictureCount);
    const platform::Bitmap back = platform::Bitmap::Load(kRuneBackResource);
    EXPECT_EQ(back.Width(), kPictureWidth);
    EXPECT_EQ(back.Height(), kPictureHeight);
    // The back has no pure red, so red found on a face comes only from its glyph.
    EXPECT_EQ(back.SourceBitsPerPixel(), 24);
    EXPECT_TRUE(list.Picture(kRuneBackPicture) == back);
    EXPECT_EQ(CountPixels(back, [](auto c) { return c == kPureRed; }), 0);

    std::set<std::vector<bool>> glyphs;
    for (int n = 1; n <= kRuneCount; ++n) {
        const platform::Bitmap& face = list.Picture(FacePicture(n));
        std::vector<bool> mask;
        for (int y = 0; y < face.Height(); ++y)
            for (int x = 0; x < face.Width(); ++x)
                mask.push_back(face.Pixel(x, y) == kPureRed);
        const int red = static_cast<int>(std::count(mask.begin(), mask.end(), true));
        // A glyph must have between 151 and 1199 pure red pixels.
        EXPECT_GT(red, 150) << "rune " << n << " needs a clear red glyph";
        EXPECT_LT(red, 1200) << "rune " << n << " should stay mostly wood";
        // Equal masks collapse in the set, so its size falls short if two glyphs are drawn alike.
        glyphs.insert(mask);
    }
    EXPECT_EQ(glyphs.size(), size_t(kRuneCount)) << "every glyph is distinct";
    EXPECT_EQ(CountPixels(list.Picture(kPlainFacePicture), [](auto c) { return c == kPureRed; }),
              0);
}

TEST(Catalogue, NumberTilesShowTheirNumeralsOnTheBack) {
    const auto& list = Pictures();
    const platform::Bitmap back = platform::Bitmap::Load(kRuneBackResource);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("tile " + std::to_string(k));
        const platform::Bitmap& tile = list.Picture(NumberTilePicture(k));
        // Outside the numeral the tile is the back itself.
        EXPECT_EQ(tile.Pixel(2, 2), back.Pixel(2, 2));
        EXPECT_EQ(tile.Pixel(50, 74), back.Pixel(50, 74));
        EXPECT_GT(CountPixels(tile, [](auto c) { return c == kPureRed; }), 20) << "red shadow";
        std::vector<bool> black;
        for (int y = 0; y < tile.Height(); ++y)
            for (int x = 0; x < tile.Width(); ++x)
                black.push_back(IsDark(tile.Pixel(x, y)) && !IsDark(back.Pixel(x, y)));
        // The tile's numeral matches numeral k better than any other.
        int best = 0;
        // Starting at -1 lets digit 1 win even with zero overlap, and the strict comparison keeps
        // the lower digit on a tie.
        double bestScore = -1;
        for (int d = 1; d <= 6; ++d) {
            const double score = Overlap(black, NumeralMask(d));
            if (score > bestScore) {
                bestScore = score;
                best = d;
            }
        }
        EXPECT_EQ(best, k);
    }
}

// Black reads on the tiles only where its surround is light: the pixels
// around the numeral must stand out from black as print from paper.
TEST(Catalogue, NumberTileNumeralsAreRingedWithALightEdge) {
    // Relative luminance with the sRGB curve undone per channel: 0 for black, 1 for white.
    auto luminance = [](platform::TColor c) {
        const uint32_t u = static_cast<uint32_t>(c);
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(platform::GetRValue(u)) + 0.7152 * lin(platform::GetGValue(u)) +
               0.0722 * lin(platform::GetBValue(u));
    };
    const auto& list = Pictures();
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("tile " + std::to_string(k));
        const platform::Bitmap& tile = list.Picture(NumberTilePicture(k));
        auto black = [&](int x, int y) {
            // Pixels outside the tile count as not black, so the window near an edge simply holds
            // fewer pixels.
            return x >= 0 && y >= 0 && x < tile.Width() && y < tile.Height() &&
                   IsDark(tile.Pixel(x, y));
        };
        // The surround of the numeral: pixels three steps from the nearest black
        // one, past the blended edge.
        auto nearBlack = [&](int x, int y, int d) {
            for (int dy = -d; dy <= d; ++dy)
                for (int dx = -d; dx <= d; ++dx)
                    if (black(x + dx, y + dy))
                        return true;
            return false;
        };
        std::vector<double> ring;
        for (int y = 0; y < tile.Height(); ++y)
            for (int x = 0; x < tile.Width(); ++x)
                if (nearBlack(x, y, 3) && !nearBlack(x, y, 2))
                    ring.push_back(luminance(tile.Pixel(x, y)));
        ASSERT_GT(ring.size(), 30u);
        std::sort(ring.begin(), ring.end());
        // Contrast with black, (L + 0.05) / 0.05, for the median pixel of the ring.
        const double contrast = (ring[ring.size() / 2] + 0.05) / 0.05;
        EXPECT_GE(contrast, 4.5);
    }
}

TEST(Catalogue, IconIs32By32) {
    // A missing or unreadable resource gives a null image, whose size fails the check.
    const QImage icon(kIconResource);
    EXPECT_EQ(icon.size(), QSize(32, 32));
}
