// artgen: draws every built-in and replaceable picture of Vorlund.
//
//   artgen BUILTIN_DIR GRAPHICS_DIR                     write all pictures
//   artgen --contact-sheet OUT.png BUILTIN_DIR GRAPHICS_DIR
//   artgen --mock-map OUT.png BUILTIN_DIR
//   artgen --tile-catalogue [OUT.md]                    the tile catalogue
//   artgen --check-catalogue TILES.md                   fails if it is stale
//   artgen --icons DIR NAME                             the program's icon, DIR/SIZExSIZE/apps/NAME.png

#include "app_icon.h"
#include "library.h"
#include "preview.h"
#include "tiles.h"
#include "writers.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints to stderr with the program's prefix and returns 1, so callers can return it as the exit
// status.
int fail(const QString& message) {
    std::fprintf(stderr, "artgen: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int usage() {
    return fail("usage: artgen BUILTIN_DIR GRAPHICS_DIR | --contact-sheet OUT.png BUILTIN_DIR GRAPHICS_DIR | "
                "--mock-map OUT.png BUILTIN_DIR | --tile-catalogue [OUT.md] | --check-catalogue TILES.md | "
                "--icons DIR NAME");
}

} // namespace

int main(int argc, char** argv) {
    // Each branch below checks argc before calling arg, so arg never reads past the end of argv.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    QString error;

    // Each mode is matched together with its exact argument count, so a known option with the
    // wrong count falls through to usage.
    if (mode == "--contact-sheet" && argc == 5) {
        const QImage sheet = art::contactSheet(arg(3), arg(4), error);
        // A null image means the builder has already set error; the || stops there, so writePng
        // runs only on a real image.
        if (sheet.isNull() || !art::writePng(sheet, arg(2), error))
            return fail(error);
        return 0;
    }
    if (mode == "--mock-map" && argc == 4) {
        const QImage map = art::mockMap(arg(3), error);
        if (map.isNull() || !art::writePng(map, arg(2), error))
            return fail(error);
        return 0;
    }
    if (mode == "--tile-catalogue" && (argc == 2 || argc == 3)) {
        const std::string text = art::tileCatalogue();
        // Without an output path the catalogue goes to stdout.
        if (argc == 2) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        QFile f(arg(2));
        // A failed open and a short write are both reported, with the file's error string.
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return fail(arg(2) + ": " + f.errorString());
        return 0;
    }
    if (mode == "--check-catalogue" && argc == 3) {
        QFile f(arg(2));
        if (!f.open(QIODevice::ReadOnly))
            return fail(arg(2) + ": " + f.errorString());
        // Compares the file byte for byte with freshly generated text, so any difference, even in
        // whitespace, fails.
        if (f.readAll().toStdString() != art::tileCatalogue())
            return fail(arg(2) + " does not match the tile table; regenerate it with --tile-catalogue");
        return 0;
    }
    if (mode == "--icons" && argc == 4) {
        if (!art::writeIcons(arg(2), arg(3), error))
            return fail(error);
        return 0;
    }
    // The plain write mode takes any first argument not starting with --, so an unknown option
    // given with two arguments still ends in usage.
    if (argc == 3 && !mode.startsWith("--")) {
        if (!art::writeAll(arg(1), arg(2), error))
            return fail(error);
        return 0;
    }
    return usage();
}
