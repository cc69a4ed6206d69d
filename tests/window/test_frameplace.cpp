// The place of the main window: the first showing puts the frame where the
// centring rule says, through the port, and a start by the loader puts it
// back where the last run left it, so that it stands still from start to
// start (the offscreen windows have a frame of their own, 2 pixels wide).
#include "winfixture.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trellane;

namespace {

// Records the window places asked of the port and passes every call on.
class PlaceRecorder : public fixture::ForwardingPort {
public:
    using ForwardingPort::ForwardingPort;
    std::vector<std::pair<int, int>> places;

    void setwindowpos(int left, int top) override
    {
        places.emplace_back(left, top);
        ForwardingPort::setwindowpos(left, top);
    }
};

// A main window of the installation folder `folder`, started plainly or by
// the loader, with the outside services stubbed.
struct Start {
    fixture::TestWindow w;
    Start(const std::string& folder, bool byloader)
        : w(folder, byloader ? QStringList{QString::fromStdString(loaderkey)} : QStringList{})
    {
        w.startprogram = [](const std::string&, const std::vector<std::string>&) { return true; };
        w.endprogram = [] {};
        w.activate();
        QApplication::processEvents();
    }
};

std::vector<std::string> settingslines(const fixture::TempDir& dir)
{
    std::vector<std::string> out;
    LineReader in(dir.file("work/ground.pro"));
    std::string l;
    while (in.next(l)) out.push_back(l);
    return out;
}

}  // namespace

TEST(FramePlace, FirstShowingAsksThePortForTheCentredFrame)
{
    fixture::WindowRig rig;
    PlaceRecorder rec(rig.w.port);
    rig.w.d.ui = &rec;
    rig.w.show();
    QApplication::processEvents();
    rig.w.d.ui = &rig.w.port;
    const QRect s = rig.w.screen()->geometry();
    const int left = s.x() * 15 + static_cast<int>((s.width() * 15 - 14790) * 0.5);
    const int top = s.y() * 15 + static_cast<int>((s.height() * 15 - 11000) * 0.5);
    ASSERT_EQ(rec.places.size(), 1u) << "only the first showing places the window";
    EXPECT_EQ(rec.places[0], std::make_pair(left, top));
    rig.w.Picture1_Click();
    rig.w.update();
    QApplication::processEvents();
    EXPECT_EQ(rec.places.size(), 1u);
}

TEST(FramePlace, TheFrameStandsStillFromStartToStart)
{
    fixture::TempDir dir;
    // The settings of a last run that left the frame at (300, 200) pixels.
    dir.write("work/ground.pro", " 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n .1\r\n .1\r\n .15\r\n .1\r\n 3000\r\n 4500\r\n");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Start s(dir.folder(), true);
        EXPECT_EQ(s.w.frameGeometry().topLeft(), QPoint(300, 200)) << "the frame, not the inner area";
        EXPECT_NE(s.w.geometry().topLeft(), s.w.frameGeometry().topLeft()) << "the window has a frame";
        s.w.close();  // writes the settings, as the exit does
        const auto lines = settingslines(dir);
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[9], " 3000");
        EXPECT_EQ(lines[10], " 4500");
    }
}
