/*
 * Saves a QImage as PNG, BMP, JPEG or GIF, converting it first to the pixel layout each encoder
 * needs. Each function returns false and fills a message that starts with the file path. PNG and
 * BMP go through Qt's QImageWriter via writeWith, after dropping alpha or building a colour table
 * where the picture allows it. JPEG and GIF are encoded with libjpeg and giflib on files opened
 * here. The functions share no state.
 */
#include "writers.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <unistd.h>

namespace art {
namespace {

// Gives every Qt-encoded format the same error text: the path, a colon, then QImageWriter's own
// message.
bool writeWith(const QImage& img, const QString& path, const char* format, QString& error) {
    QImageWriter w(path, format);
    if (!w.write(img)) {
        error = path + ": " + w.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writePng(const QImage& img, const QString& path, QString& error) {
    // Pictures without transparency are written without an alpha channel.
    bool opaque = true;
    // Stops at the first pixel with alpha below 255; an empty image counts as opaque and is
    // written without alpha.
    for (int y = 0; y < img.height() && opaque; ++y)
        for (int x = 0; x < img.width() && opaque; ++x)
            opaque = qAlpha(img.pixel(x, y)) == 255;
    return writeWith(opaque ? img.convertToFormat(QImage::Format_RGB32) : img, path, "png", error);
}

bool writeBmp(const QImage& img, const QString& path, QString& error) {
    // A picture of few colours (the arenas) is written with a colour table, 8 or 4 bits a pixel: a third of
    // the file or less for the game to read at start-up, and it keeps the table in memory as it is.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // Distinct colours in order of first appearance, scanning row by row; the scan stops once a
    // 257th colour turns up.
    std::vector<QRgb> colours;
    for (int y = 0; y < rgb.height() && colours.size() <= 256; ++y)
        for (int x = 0; x < rgb.width() && colours.size() <= 256; ++x)
            if (std::find(colours.begin(), colours.end(), rgb.pixel(x, y)) == colours.end())
                colours.push_back(rgb.pixel(x, y));
    // More than 256 colours cannot fit a one-byte index, so such a picture is written as 32-bit
    // BMP.
    if (colours.size() > 256)
        return writeWith(rgb, path, "bmp", error);
    // The writer copies whole rows, padding included, so the padding is zeroed here: a fresh image leaves it
    // as whatever the heap held and the file would change from run to run.
    QImage out(rgb.size(), QImage::Format_Indexed8);
    std::memset(out.bits(), 0, size_t(out.sizeInBytes()));
    // Index 0 is the top-left pixel's colour, since the table keeps first-appearance order.
    out.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            line[x] = uchar(std::find(colours.begin(), colours.end(), in[x]) - colours.begin());
    }
    return writeWith(out, path, "bmp", error);
}

bool writeJpeg(const QImage& img, const QString& path, int quality, QString& error) {
    // encodeName gives the path in the local 8-bit encoding that fopen expects.
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) {
        error = path + ": cannot open for writing";
        return false;
    }
    // Three bytes a pixel in R, G, B order, matching input_components and JCS_RGB, so rows go to
    // libjpeg unchanged.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c{};
    jpeg_error_mgr e{};
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Must follow the size and colour space, from which it derives the components, and precede the
    // quality and sampling settings, which it would reset.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // The defaults sample luminance 2x2; 1x1 on every component keeps chroma at full resolution.
    for (int i = 0; i < c.num_components; ++i) {
        c.comp_info[i].h_samp_factor = 1;
        c.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < rgb.height(); ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(y));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // fclose flushes the stdio buffer, so a failed final write is caught here.
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        error = path + ": write failed";
    return ok;
}

bool writeGif(const QImage& src, const QString& path, QString& error) {
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> index;
    bool transparent = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Alpha below 128 means transparent; any other pixel is stored opaque, losing partial
            // alpha.
            if (qAlpha(p) < 128)
                transparent = true;
            else
                index.emplace(p | 0xff000000, 0);
        }
    // Transparent pixels share one extra slot: 5 opaque colours plus transparency need 6 entries.
    const int used = int(index.size()) + (transparent ? 1 : 0);
    if (used > 256) {
        error = path + ": more than 256 colours";
        return false;
    }
    // Smallest bits, at least 1, with 2^bits entries covering used: 6 entries give bits 3 and an
    // 8-entry table.
    int bits = 1;
    while ((1 << bits) < used)
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    int n = 0;
    // Indices follow the map's ascending ARGB order and are written back into the map for the
    // pixel pass.
    for (auto& [colour, i] : index) {
        i = n;
        map->Colors[n].Red = GifByteType(qRed(colour));
        map->Colors[n].Green = GifByteType(qGreen(colour));
        map->Colors[n].Blue = GifByteType(qBlue(colour));
        ++n;
    }
    // The first slot after the colours is the transparent index; it exists because used never
    // exceeds the table size. Remaining slots are black.
    const int clear = n;
    for (; n < (1 << bits); ++n)
        map->Colors[n] = GifColorType{0, 0, 0};

    int status = 0;
    // Opened here rather than by giflib, which would make the file private
    // to its owner; this way the usual umask applies.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // A failed open never reaches giflib, so status is set by hand below to give the message an
    // error code.
    GifFileType* gif = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &status);
    if (!gif) {
        if (fd >= 0)
            ::close(fd);
        else
            status = E_GIF_ERR_OPEN_FAILED;
        GifFreeMapObject(map);
        error = path + ": " + GifErrorString(status);
        return false;
    }
    // GIF89a is needed for the graphics control extension that carries the transparent index.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, img.width(), img.height(), bits, 0, map) == GIF_OK;
    if (ok && transparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = clear;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(img.width()));
    for (int y = 0; ok && y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Alpha is forced to 255 to match the keys stored above.
            line[size_t(x)] = GifPixelType(qAlpha(p) < 128 ? clear : index[p | 0xff000000]);
        }
        ok = EGifPutLine(gif, line.data(), img.width()) == GIF_OK;
    }
    // Read before EGifCloseFile, which frees the handle.
    if (!ok)
        error = path + ": " + GifErrorString(gif->Error);
    // Close runs on every path; its error is kept only when nothing failed before, so the first
    // error message wins.
    if (EGifCloseFile(gif, &status) != GIF_OK && ok) {
        error = path + ": " + GifErrorString(status);
        ok = false;
    }
    GifFreeMapObject(map);
    return ok;
}

} // namespace art
