// The skinned window frame with the program's own skin: the frame's layout
// from the platform metrics, the window's picture checked pixel by pixel
// against the skin's pictures, the outline, and a form answering its
// children's background requests from its picture.
#include "app/InternalSkin.h"
#include "platform/Form.h"
#include "skin/data/ImageDecoders.h"
#include "skin/draw/SkinPaint.h"
#include "skin/frame/CreationWatch.h"
#include "skin/frame/TsSkinProvider.h"
#include "support/Pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace skin;
using platform::Bitmap;

namespace {

// Each test gets a fresh manager whose only stored skin is the internal one, applied, with the
// FORM section's index in form; the data home points into a temporary folder made for that test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any manager call, so every later step in the test sees the temporary folder
        // as the data home.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        TsStoredSkin wood;
        wood.Name = content::kInternalSkinName;
        wood.Data = content::InternalSkinPackage();
        manager.SetInternalSkins({wood});
        manager.SetSkinName(content::kInternalSkinName);
        // A fatal assertion in SetUp keeps the test body from running, so no test draws with a
        // manager that holds no skin.
        ASSERT_TRUE(manager.SkinHeld());
        manager.ApplySkin(false);
        form = manager.FindSection("FORM");
        // form stays -1 when the section is missing; this stops the body before that index is
        // used.
        ASSERT_GE(form, 0);
    }

    // The picture the FORM section tiles over the window.
    Bitmap Pattern() const {
        // A texture whose mask owns a decoded image comes first; otherwise the pattern's stored
        // JPEG bytes are decoded, and an empty Bitmap comes back when neither exists, which
        // callers check with Empty().
        const int tex = manager.FindTexture(form, "FORM", "PATTERN");
        if (manager.IsValidMask(tex) && manager.MaskTable()[tex].OwnImage)
            return *manager.MaskTable()[tex].OwnImage;
        const int pic = manager.FindPattern(form, "FORM", "PATTERN");
        return pic >= 0 ? DecodeJpeg(manager.PatternTable()[pic].PatternImage) : Bitmap();
    }
    const TsMaskData& Mask(const char* section, const char* key) const {
        // The section is found by name first, and its index then narrows the mask lookup by
        // section and key.
        const int s = manager.FindSection(section);
        const int m = manager.FindMask(s, section, key);
        EXPECT_TRUE(manager.IsValidMask(m)) << key;
        return manager.MaskTable()[m];
    }
    // The numbers here are what the layout tests work from: 798 x 589 with a menu and a Minimize
    // button, Sizeable left at its default, and a solid red 16 x 16 icon.
    static WindowLook MainWindow(bool active) {
        WindowLook look;
        look.Size = QSize(798, 589);
        look.Active = active;
        look.HasMenu = true;
        look.Minimize = true;
        look.Caption = "Чаролист - \"Познай самого себя!.-Фалес\".";
        look.Icon = QImage(16, 16, QImage::Format_RGB32);
        look.Icon.fill(Qt::red);
        return look;
    }
    // Layout and render use the same look, so the picture always matches the geometry a test
    // computes separately; the default button states {} are also the state the repaint test
    // returns to last.
    Bitmap Render(const WindowLook& look, TitleButtonStates buttons = {}) const {
        Bitmap b;
        RenderWindowPicture(manager, form, look, LayOutFrame(manager, look), buttons,
                            {.Window = b});
        return b;
    }

    QTemporaryDir home;
    TsSkinManager manager;
    int form = -1;
};

using testing_support::PixelRgb;

} // namespace

TEST_F(FrameTest, LaysOutTheMainAndTheHelpWindow) {
    const TsSkinData& d = manager.SkinData();
    const FrameGeometry main = LayOutFrame(manager, MainWindow(true));
    EXPECT_EQ(main.Border, 3); // the dialog frame of a fixed window
    EXPECT_EQ(main.Title, 19);
    EXPECT_EQ(main.MenuBand, 18);
    // Worked numbers: the client top is 3 + 19 + 18 = 40, its width 798 - 2 * 3 = 792 and its
    // height 589 - 40 - 3 = 546.
    EXPECT_EQ(main.ClientRect, QRect(3, 3 + 19 + 18, 792, 546));
    // The menu band starts right under border and title, at y = 22, across the same width as the
    // client.
    EXPECT_EQ(main.MenuBandRect, QRect(3, 22, 792, 18));
    ASSERT_EQ(main.Buttons.size(), 2u);
    // Close outermost, 17 x 16, centred in the band down to the title's end.
    EXPECT_EQ(main.Buttons[0].Kind, TitleButtonKind::Close);
    // The y works out as (22 - 16) / 2 = 3; the x puts Close's right edge at 798 - 3 - BIRight.
    EXPECT_EQ(main.Buttons[0].Rect, QRect(798 - d.BIRight - 3 - 17, (3 + 19 - 16) / 2, 17, 16));
    EXPECT_EQ(main.Buttons[1].Kind, TitleButtonKind::Minimize);
    // Minimize sits BISpace pixels to the left of Close.
    EXPECT_EQ(main.Buttons[1].Rect.right() + 1, main.Buttons[0].Rect.left() - d.BISpace);
    // The caption from after the icon to 12 pixels before the buttons.
    EXPECT_EQ(main.CaptionRect.left(), 3 + 16 + d.BILeft + 4);
    EXPECT_EQ(main.CaptionRect.right() + 1, main.Buttons[1].Rect.left() - 12);
    EXPECT_EQ(main.CaptionRect.top(), 2);
    // The caption's last row is y = 21, the last row of the title.
    EXPECT_EQ(main.CaptionRect.bottom() + 1, 3 + 19);

    WindowLook help;
    help.Size = QSize(600, 432);
    help.Sizeable = true;
    const FrameGeometry h = LayOutFrame(manager, help);
    // Worked numbers: client width 600 - 2 * 4 = 592, top 4 + 19 = 23, height 432 - 23 - 4 = 405,
    // with no menu band.
    EXPECT_EQ(h.Border, 4); // the sizing frame
    EXPECT_EQ(h.ClientRect, QRect(4, 23, 592, 405));
    EXPECT_TRUE(h.MenuBandRect.isEmpty());
    // Minimize is left false in this look, so only one button is laid out.
    ASSERT_EQ(h.Buttons.size(), 1u);
    EXPECT_EQ(h.Buttons[0].Rect.right() + 1, 600 - d.BIRight - 4);
}

// Every pixel of client and menu band must equal the pattern at (x mod width, y mod height): the
// tiling is anchored at the window's corner, not at the client's, in both activity states.
TEST_F(FrameTest, ClientAndMenuBandShowThePatternTiledFromTheWindowCorner) {
    const Bitmap pattern = Pattern();
    ASSERT_FALSE(pattern.Empty());
    for (bool active : {false, true}) {
        const WindowLook look = MainWindow(active);
        const FrameGeometry g = LayOutFrame(manager, look);
        const Bitmap b = Render(look);
        // The two rectangles meet: the band covers rows 22 to 39 and the client starts at row 40.
        const QRect inside = g.ClientRect.united(g.MenuBandRect);
        int wrong = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                wrong += PixelRgb(b.ScanLine(y)[x]) !=
                         PixelRgb(pattern.ScanLine(y % pattern.Height())[x % pattern.Width()]);
        EXPECT_EQ(wrong, 0) << "active " << active;
    }
}

TEST_F(FrameTest, CornersComeFromTheBorderFrameAndButtonsFromTheirMasks) {
    const Bitmap pattern = Pattern();
    // The FORM section's BordersMask index is used directly as an index into the mask table.
    const TsMaskData& border = manager.MaskTable()[manager.SectionTable()[form].BordersMask];
    const Bitmap& master = manager.MasterImage();
    const WindowLook look = MainWindow(false);
    const FrameGeometry g = LayOutFrame(manager, look);
    // The bottom corners, copied one to one; see-through pixels keep the
    // pattern.
    const Bitmap b = Render(look);
    // fw and fh are the frame's size inside the master image; only its last three rows, the bottom
    // corners, are compared.
    const int h = 589, fw = border.FrameWidth(), fh = border.FrameHeight();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const struct {
                int Wx, Sx;
            } corners[] = {{x, border.Area.Left + x}, {798 - 3 + x, border.Area.Left + fw - 3 + x}};
            for (const auto& c : corners) {
                const int wy = h - 3 + y;
                const uint32_t src = PixelRgb(master.ScanLine(border.Area.Top + fh - 3 + y)[c.Sx]);
                const uint32_t want =
                    src == kTransparentKey
                        ? PixelRgb(pattern.ScanLine(wy % pattern.Height())[c.Wx % pattern.Width()])
                        : src;
                EXPECT_EQ(PixelRgb(b.ScanLine(wy)[c.Wx]), want) << c.Wx << "," << wy;
            }
        }
    // Each title button shows its mask's frame: 0 normal, 1 hot, 2 pressed.
    const TsMaskData& close = Mask("GLOBALINFO", "BICONCLOSE");
    for (int state : {0, 1, 2}) {
        // State 0 passes {-1, -1}, state 1 makes button 0 (Close) hot, and state 2 makes it both
        // hot and pressed.
        const Bitmap pic = Render(look, {state >= 1 ? 0 : -1, state == 2 ? 0 : -1});
        const QRect r = g.Buttons[0].Rect;
        int compared = 0, wrong = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const uint32_t src =
                    PixelRgb(master.ScanLine(close.Area.Top + y)[close.Area.Left + state * 17 + x]);
                if (src == kTransparentKey)
                    continue;
                ++compared;
                wrong += PixelRgb(pic.ScanLine(r.top() + y)[r.left() + x]) != src;
            }
        // At least 17 * 16 / 4 = 68 opaque pixels must be compared, so a frame that is all key
        // cannot pass.
        EXPECT_GT(compared, 17 * 16 / 4) << state;
        EXPECT_EQ(wrong, 0) << state;
    }
}

TEST_F(FrameTest, ActiveAndInactiveDifferInTheTitleOnly) {
    const FrameGeometry g = LayOutFrame(manager, MainWindow(true));
    const Bitmap on = Render(MainWindow(true)), off = Render(MainWindow(false));
    int titleDiff = 0, restDiff = 0;
    for (int y = 0; y < on.Height(); ++y)
        for (int x = 0; x < on.Width(); ++x) {
            const bool differs = on.ScanLine(y)[x] != off.ScanLine(y)[x];
            (g.TitleBand.contains(x, y) ? titleDiff : restDiff) += differs;
        }
    // More than half the title band must change with activity, and not one pixel outside it may
    // change.
    EXPECT_GT(titleDiff, g.TitleBand.width() * g.TitleBand.height() / 2);
    EXPECT_EQ(restDiff, 0);
}

// Repainting one button over the saved band must give what a whole render
// in that state gives, for every state and back again.
TEST_F(FrameTest, OneButtonRepaintedEqualsAWholeRender) {
    const WindowLook look = MainWindow(true);
    const FrameGeometry g = LayOutFrame(manager, look);
    ASSERT_EQ(g.Buttons.size(), 2u);
    Bitmap window, under;
    RenderWindowPicture(manager, form, look, g, {}, {.Window = window, .UnderButtons = &under});
    // The saved band under the buttons spans the whole width but less than a quarter of the
    // window's height, at most 147 rows of 589.
    EXPECT_EQ(under.Width(), window.Width());
    EXPECT_LT(under.Height(), window.Height() / 4); // the band, not a second window
    for (const TitleButtonStates states : {TitleButtonStates{0, -1}, TitleButtonStates{0, 0},
                                           TitleButtonStates{1, -1}, TitleButtonStates{}}) {
        // Every button is repainted into the same window picture, one state after another, so each
        // repaint starts from what the previous state left.
        for (int i = 0; i < int(g.Buttons.size()); ++i)
            RepaintTitleButton(manager, g, i, states, window, under);
        const Bitmap whole = Render(look, states);
        int differ = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                differ += window.ScanLine(y)[x] != whole.ScanLine(y)[x];
        // The last state, {}, goes back to the start, so a return to the default state is checked
        // as well.
        EXPECT_EQ(differ, 0) << "hot " << states.Hot << " pressed " << states.Pressed;
    }
}

TEST_F(FrameTest, CaptionStaysInItsRectangleAndEndsInAnEllipsisWhenLong) {
    // A narrow window whose caption cannot fit.
    for (QString caption : {QString("Чаролист"), QString("Чаролист - ").repeated(20)}) {
        WindowLook look = MainWindow(true);
        // At 300 pixels wide the repeated caption cannot fit in the caption rectangle.
        look.Size = QSize(300, 120);
        look.Caption = caption;
        WindowLook bare = look;
        bare.Caption.clear();
        const FrameGeometry g = LayOutFrame(manager, look);
        // Caption pixels are found by comparing the render against one without a caption; every
        // difference must lie inside CaptionRect.
        const Bitmap with = Render(look), without = Render(bare);
        int outside = 0, rightmost = -1;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x)
                if (with.ScanLine(y)[x] != without.ScanLine(y)[x]) {
                    outside += !g.CaptionRect.contains(x, y);
                    rightmost = std::max(rightmost, x);
                }
        EXPECT_EQ(outside, 0) << caption.size();
        // The short caption has 8 characters and the repeated one far more than 20, so this tells
        // the two apart: the cut one must reach within 12 pixels of the rectangle's right end, and
        // the short one must end before 80 pixels.
        if (caption.size() > 20) // cut, with the dots at the rectangle's end
            EXPECT_GT(rightmost, g.CaptionRect.right() - 12);
        else
            EXPECT_LT(rightmost, g.CaptionRect.left() + 80);
    }
}

TEST_F(FrameTest, OutlineLeavesOutTheSeeThroughCornerPixels) {
    const TsMaskData& border = manager.MaskTable()[manager.SectionTable()[form].BordersMask];
    const Bitmap& master = manager.MasterImage();
    const QSize size(200, 100);
    // The outline is built for a 200 x 100 window, so the right corner's columns sit at x = 197 to
    // 199.
    const QRegion outline = FrameOutline(manager, form, size, VisualState::Normal);
    const int fw = border.FrameWidth();
    int cut = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool seeThroughLeft =
                PixelRgb(master.ScanLine(border.Area.Top + y)[border.Area.Left + x]) ==
                kTransparentKey;
            const bool seeThroughRight =
                PixelRgb(master.ScanLine(border.Area.Top + y)[border.Area.Left + fw - 3 + x]) ==
                kTransparentKey;
            // A top-corner pixel is in the outline exactly when its frame pixel is not the
            // transparent key; only the left corner's see-through pixels are counted in cut.
            EXPECT_EQ(outline.contains(QPoint(x, y)), !seeThroughLeft) << x << "," << y;
            EXPECT_EQ(outline.contains(QPoint(200 - 3 + x, y)), !seeThroughRight);
            cut += seeThroughLeft;
        }
    EXPECT_GT(cut, 0) << "the skin's frame has see-through corners";
    // 194 x 94 from (3, 3) is all of a 200 x 100 window except a three-pixel margin, which must be
    // wholly inside.
    EXPECT_TRUE(outline.contains(QRect(3, 3, 194, 94)));
}

// The outline cuts exactly the corner pixels that painting leaves
// see-through, also where the window is too small for the border's sides
// and both fit them the same way.
TEST_F(FrameTest, OutlineAndPaintedBorderAgreeAtEverySize) {
    const TsMaskData& border = manager.MaskTable()[manager.SectionTable()[form].BordersMask];
    const uint32_t marker = 0xFF010203u; // a colour the skin does not have
    for (const QSize size : {QSize(200, 100), QSize(9, 8), QSize(5, 5), QSize(4, 7)}) {
        Bitmap painted(size.width(), size.height());
        // The marker survives only where KeepTarget leaves the target untouched at key pixels,
        // which marks the see-through pixels of the painted border.
        painted.Image().fill(marker);
        DrawBorderMask(painted, painted.Rect(), KeyPixels::KeepTarget, VisualState::Normal, border,
                       ParentCacheInfo());
        const QRegion outline = FrameOutline(manager, form, size, VisualState::Normal);
        // The corners are taken from the sides FittedTo gives for this size, the same fitting the
        // outline is checked against at the small sizes.
        const QMargins sides = border.Border().FittedTo(size);
        const QRect corners[] = {
            QRect(0, 0, sides.left(), sides.top()),
            QRect(size.width() - sides.right(), 0, sides.right(), sides.top()),
            QRect(0, size.height() - sides.bottom(), sides.left(), sides.bottom()),
            QRect(size.width() - sides.right(), size.height() - sides.bottom(), sides.right(),
                  sides.bottom())};
        int cut = 0;
        for (const QRect& c : corners)
            for (int y = c.top(); y <= c.bottom(); ++y)
                for (int x = c.left(); x <= c.right(); ++x) {
                    const bool seeThrough = painted.ScanLine(y)[x] == marker;
                    EXPECT_EQ(outline.contains(QPoint(x, y)), !seeThrough)
                        << size.width() << "x" << size.height() << " at " << x << "," << y;
                    cut += seeThrough;
                }
        // At every size at least one corner pixel must be cut, so the comparison is not empty.
        EXPECT_GT(cut, 0) << size.width() << "x" << size.height();
    }
}

TEST_F(FrameTest, FormAnswersChildrenFromItsPictureWithTheClientOffset) {
    platform::TForm f("Framed", QSize(100, 80), platform::BorderStyle::Single,
                      platform::biSystemMenu);
    TsSkinProvider* provider = TacProvider::Attach(f, platform::WindowKind::Form);
    ASSERT_NE(provider, nullptr);
    // A second Attach on a form that already has a provider returns nullptr.
    EXPECT_EQ(TacProvider::Attach(f, platform::WindowKind::Form), nullptr); // one is enough
    f.adjustSize();
    // Worked numbers: 3 border pixels on each side widen the form by 6, and border, title and
    // border add 3 + 19 + 3 in height; there is no menu band.
    EXPECT_EQ(f.size(), QSize(100 + 6, 80 + 3 + 19 + 3));
    EXPECT_EQ(f.ClientSize(), QSize(100, 80));
    BackgroundRequest request;
    AskParentBackground(request, &f);
    ASSERT_EQ(request.Kind, BackgroundAnswer::Picture);
    EXPECT_EQ(request.Bitmap, &provider->WindowPicture());
    // The offset (3, 22) is the client's origin in the window picture, past the border and the
    // border plus title.
    EXPECT_EQ(QPoint(request.OffsetX, request.OffsetY), QPoint(3, 22));
    EXPECT_EQ(request.Bitmap->Rect().size(), f.size());

    // Taking the skin away gives the window back to the window manager.
    manager.SetActive(false);
    // SetActive(false) on the manager reaches the attached provider: it stops skinning, drops the
    // frameless flag, and adjustSize shrinks the form back to its client size.
    EXPECT_FALSE(provider->Skinned());
    EXPECT_FALSE(f.windowFlags() & Qt::FramelessWindowHint);
    f.adjustSize();
    EXPECT_EQ(f.size(), QSize(100, 80));
}

// A shown window's picture is rendered as soon as the event loop has sent
// the window to the window manager, before the window's first paint.
TEST_F(FrameTest, PictureIsRenderedAfterShowingBeforeTheFirstPaint) {
    platform::TForm f("Early", QSize(100, 80), platform::BorderStyle::Single,
                      platform::biSystemMenu);
    TsSkinProvider* provider = TacProvider::Attach(f, platform::WindowKind::Form);
    ASSERT_NE(provider, nullptr);
    // Counts paint events and returns false, so each event still reaches the form.
    struct PaintCount : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            Paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    f.installEventFilter(&count);
    EXPECT_FALSE(provider->PictureReady());
    f.show();
    // show() only queues the render; delivering the provider's posted MetaCall events runs it, and
    // no paint has arrived by then.
    EXPECT_FALSE(provider->PictureReady()); // not while showing: later
    QCoreApplication::sendPostedEvents(provider, QEvent::MetaCall);
    EXPECT_TRUE(provider->PictureReady());
    EXPECT_EQ(count.Paints, 0);
    EXPECT_EQ(provider->WindowPicture().Rect().size(), f.size());
}

TEST_F(FrameTest, SomeFormsAndInactiveManagersAttachNothing) {
    platform::TForm tagged("Tagged", QSize(50, 50), platform::BorderStyle::Single, 0);
    tagged.Tag = -98 | 0x61; // the bits 0x61 do not count
    EXPECT_EQ(TacProvider::Attach(tagged, platform::WindowKind::Form), nullptr);
    // With rules limited to srStdDialogs the plain form is refused; the rules are restored before
    // deactivating, so the last refusal comes from the inactive manager alone.
    manager.SkinningRules = srStdDialogs;
    platform::TForm plain("Plain", QSize(50, 50), platform::BorderStyle::Single, 0);
    EXPECT_EQ(TacProvider::Attach(plain, platform::WindowKind::Form), nullptr);
    manager.SkinningRules = srStdForms | srStdDialogs;
    manager.SetActive(false);
    EXPECT_EQ(TacProvider::Attach(plain, platform::WindowKind::Form), nullptr);
}

// Without an active skin the window manager frames the window again, with
// nothing of ours left on it and its client area as it was; with the skin
// back the frame is ours again.
TEST_F(FrameTest, InactiveManagerGivesTheWindowBackToTheWindowManager) {
    // Both border styles take the same round trip, each with a new form and provider.
    for (const auto border : {platform::BorderStyle::Single, platform::BorderStyle::Sizeable}) {
        platform::TForm f("Round", QSize(120, 90), border,
                          platform::biSystemMenu | platform::biMinimize);
        TsSkinProvider* provider = TacProvider::Attach(f, platform::WindowKind::Form);
        ASSERT_NE(provider, nullptr);
        f.show();
        // The client size is read once after show and must stay the same after each change of
        // activity.
        const QSize client = f.ClientSize();
        // The three marks of our frame: the frameless flag, a non-empty mask and a positive top
        // contents margin.
        const auto framed = [&] {
            return f.windowFlags().testFlag(Qt::FramelessWindowHint) && !f.mask().isEmpty() &&
                   f.contentsMargins().top() > 0;
        };
        ASSERT_TRUE(provider->Skinned());
        EXPECT_TRUE(framed());

        manager.SetActive(false);
        EXPECT_FALSE(provider->Skinned());
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Unskinned, the mask is cleared and the margins are zero, and the window stays visible
        // throughout.
        EXPECT_TRUE(f.mask().isEmpty());
        EXPECT_EQ(f.contentsMargins(), QMargins());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ClientSize(), client);

        manager.SetActive(true);
        EXPECT_TRUE(provider->Skinned());
        EXPECT_TRUE(framed());
        EXPECT_EQ(f.ClientSize(), client);
    }
}
