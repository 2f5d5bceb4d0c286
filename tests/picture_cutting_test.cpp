// The built-in sheets cut on a thread of their own while the GUI thread asks for pictures (also run under
// ThreadSanitizer).
#include <gtest/gtest.h>

#include "rules/core/picture_library.h"

#include <QGuiApplication>

#include <memory>

TEST(PictureCutting, PicturesAskedForWhileCuttingWaitForIt) {
    // The thread tests run without the game's application object; a library holds pixmaps, which need one.
    std::unique_ptr<QGuiApplication> app;
    static int argc = 1;
    static char name[] = "picture_cutting";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    for (int round = 0; round < 3; ++round) {
        PictureLibrary library;
        library.cutInBackground();
        // Asked at once: the answer waits for the cutting rather than racing it.
        EXPECT_EQ(library.image(PicGroup::Tiles, 1).size(), PictureLibrary::entrySize(PicGroup::Tiles));
        EXPECT_FALSE(library.extra(QStringLiteral("cloud1")).isNull());
        library.replace(PicGroup::img, 3, QImage(21, 30, QImage::Format_RGB32));
        EXPECT_EQ(library.image(PicGroup::img, 3).size(), QSize(21, 30));
    }
    PictureLibrary untouched;
    untouched.cutInBackground(); // and a library that goes at once joins its cutter
}
