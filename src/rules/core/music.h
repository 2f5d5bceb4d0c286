#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct GameContext;

// Far above any piece the game ships (the longest is 37 KB); a larger file is not one of its pieces.
constexpr qint64 kMaxMidiFileSize = 1024 * 1024;

// The player behind the music holder: it opens one MIDI file at a time, plays it once, and tells whether
// the open piece has played to its end.
class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    // False when the file is missing or cannot be played; the device is then closed.
    virtual bool open(const QString& path) = 0;
    virtual void play() = 0;
    virtual void close() = 0;
    // The open piece has played to its end.
    virtual bool atEnd() const = 0;
};

// The music holder frmmusic: which piece plays, the same-file rule, and the check every 2500 ms that
// restarts a piece that has ended. A piece whose file failed to open is tried again only once the file has
// changed (it appears, or is replaced). The owner calls check() from a timer while running() is true.
class MusicHolder {
public:
    static constexpr int kCheckIntervalMs = 2500;

    MusicHolder(const GameContext& ctx, MusicDevice& device) : ctx_(ctx), device_(device) {}

    // Makes piece `track` ("music/N.mid") the one that plays; nothing when music is disabled, and nothing
    // when that file is already open (it goes on, or the check restarts it).
    void PlayMusic(int track);
    void StopMusic();
    // One tick of the holder's timer.
    void check();

    // The holder exists: its timer runs.
    bool running() const { return running_; }
    const QString& fileName() const { return fileName_; }

private:
    // What tells a file's versions apart without reading it.
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);
    void openAndPlay();
    const GameContext& ctx_;
    MusicDevice& device_;
    QString fileName_;
    bool running_ = false;
    bool open_ = false;
    std::optional<FileStamp> failed_; // the file as it was when it last failed to open
};

// One channel message of a MIDI file (note, controller, program, pitch bend ...) at its time in the piece.
struct MidiEvent {
    double seconds = 0;
    std::uint8_t status = 0; // with its channel
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

// A Standard MIDI File read whole: its channel messages in playing order, timed by the file's own tempo map,
// and its playing time up to its last event (where a looping piece starts again).
struct MidiSong {
    std::vector<MidiEvent> events;
    double seconds = 0;
    // Where a looping piece goes on after its end: the time of its first Marker meta event reading "loop"
    // (an introduction before it plays once), else 0.
    double loopSeconds = 0;
};

// Nothing when the data is not a readable MIDI file.
std::optional<MidiSong> ParseMidiSong(const QByteArray& data);

// The playing time of a Standard MIDI File up to its last event, from its own tempo map; nothing when the
// data is not a readable MIDI file.
std::optional<double> MidiFileSeconds(const QByteArray& data);
