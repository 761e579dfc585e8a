// AudioClip — libsndfile decoding from a block in memory.
#include "platform/engine/AudioClip.h"

#include "platform/engine/FormatError.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// A read-only file over the block, for libsndfile's virtual I/O.
struct MemoryFile {
    // A borrowed view: the caller's block must outlive the reader.
    std::span<const std::uint8_t> bytes;
    // Byte offset, kept between 0 and the block's size by seekTo and readInto; readInto relies on
    // that when it computes what is left.
    sf_count_t position = 0;
};

sf_count_t fileLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t seekTo(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    // In a 100-byte block at position 40, SEEK_CUR with -50 gives -10, which is clamped to 0, and
    // SEEK_END with -8 gives 92.
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->position + offset : size + offset;
    file->position = std::clamp<sf_count_t>(target, 0, size);
    return file->position;
}

sf_count_t readInto(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto left = static_cast<sf_count_t>(file->bytes.size()) - file->position;
    // A request past the end is cut short: at position 96 of 100 bytes, asking for 16 yields 4,
    // and the next read yields 0.
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(destination, file->bytes.data() + file->position, static_cast<std::size_t>(taken));
    file->position += taken;
    return taken;
}

sf_count_t refuseWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t tellAt(void* user) { return static_cast<MemoryFile*>(user)->position; }

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO memoryIo{fileLength, seekTo, readInto, refuseWrite, tellAt};

// An open libsndfile reader over the block; closed on scope exit.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : file_{bytes} {
        if (bytes.empty()) throw FormatError("not an audio file: no data");
        // libsndfile passes the address of file_ to the callbacks for as long as the handle is
        // open, so the reader must stay where it is; deleting the copy operations ensures that.
        handle_ = sf_open_virtual(&memoryIo, SFM_READ, &info_, &file_);
        if (!handle_) throw FormatError(std::string("not a readable audio file (") + sf_strerror(nullptr) + ")");
        if (info_.samplerate < 1 || info_.channels < 1) {
            // The destructor does not run when a constructor throws, so the handle has to be
            // closed by hand.
            sf_close(handle_);
            throw FormatError("the audio file names no sample rate or channels");
        }
    }
    ~Reader() { sf_close(handle_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const SF_INFO& info() const noexcept { return info_; }

    // Reads to the end in steps rather than trusting the header's frame
    // count, which a damaged file can overstate.
    std::vector<float> readAll() {
        constexpr sf_count_t StepFrames = 4096;
        const auto channels = static_cast<std::size_t>(info_.channels);
        std::vector<float> data;
        while (true) {
            const std::size_t at = data.size();
            // Room for a full step, cut back below to what arrived: in stereo a step adds 8192
            // floats, and if only 1000 frames come, 2000 of them stay.
            data.resize(at + StepFrames * channels);
            const sf_count_t frames = sf_readf_float(handle_, data.data() + at, StepFrames);
            data.resize(at + static_cast<std::size_t>(std::max<sf_count_t>(frames, 0)) * channels);
            // A short step means either the end of the file or a failure; sf_error below tells the
            // two apart.
            if (frames < StepFrames) break;
        }
        if (sf_error(handle_) != SF_ERR_NO_ERROR)
            throw FormatError(std::string("the audio data is damaged (") + sf_strerror(handle_) + ")");
        data.shrink_to_fit();
        return data;
    }

private:
    MemoryFile file_;
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : Asset(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(data)) {
    // Has to come first, because the next check divides by channels_.
    if (frequency_ < 1 || channels_ < 1)
        throw std::invalid_argument("an audio clip needs a frequency and a channel count of at least 1");
    // The message takes the name from this->name(), since the parameter has already been moved
    // from.
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip \"" + this->name() + "\": " + std::to_string(data_.size()) +
                                    " samples are not whole frames of " + std::to_string(channels_) + " channels");
}

std::shared_ptr<AudioClip> AudioClip::decode(std::string name, std::span<const std::uint8_t> file) {
    Reader reader(file);
    // The clip's length follows from the frames actually read; only the rate and channel count
    // come from the header.
    auto data = reader.readAll();
    return std::make_shared<AudioClip>(std::move(name), reader.info().samplerate, reader.info().channels,
                                       std::move(data));
}

// Constructing the reader is the whole check: it throws FormatError for an unusable header, and
// the handle is closed again without decoding samples.
void AudioClip::probe(std::span<const std::uint8_t> file) { Reader reader(file); }

}  // namespace engine
