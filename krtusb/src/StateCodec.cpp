/*
 * Converts a Board to the fixed-size byte image of the state file and back. encodeBoard fills a
 * zeroed buffer with header, slots and config name, then seals it with a checksum. decodeBoard
 * first works out which layout the header names, then judges the file from its general shape down
 * to the checksum, and only then reads fields. The type of the exception matters to callers:
 * StateFile::reset overwrites a file that raised ReplaceableState and leaves one that raised a
 * plain BoardError.
 */
#include "StateCodec.h"

#include "BoardError.h"
#include "Checksum.h"
#include "krtusb/krtusb.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace krtusb {

namespace {

constexpr std::string_view kMagic = "KRTUSBST";
constexpr std::size_t kHeaderSize = 32;
// The twelve bytes before the name are flags, name length, three 16-bit masks and the 32-bit
// product id.
constexpr std::size_t kNameOffset = 12;
// A length byte, then the serial number.
constexpr std::size_t kSerialOffset = kNameOffset + kMaxNameLength + 1;
// The longest length that the single length byte can express.
constexpr std::size_t kMaxConfigNameLength = 255;

// What changed between the versions is the size of a slot: version 2 had
// 80 bytes and no serial number. Files of an older version are read as they
// are and written in the current one at the next change.
struct Layout
{
    uint32_t version;
    std::size_t slotSize;

    // The offsets follow from the slot size alone. With 32 slots, the current layout puts the
    // config name at 32 + 32 * 112 = 3616 and the checksum at 3872, in a file of 3876 bytes;
    // version 2 has them at 2592 and 2848, in 2852 bytes.
    constexpr std::size_t configNameOffset() const { return kHeaderSize + kSlotCount * slotSize; }
    constexpr std::size_t fileSize() const { return configNameOffset() + kMaxConfigNameLength + 1 + 4; }
    constexpr std::size_t checksumOffset() const { return fileSize() - 4; }
    constexpr bool hasSerial() const { return slotSize > kSerialOffset; }
};
constexpr Layout kCurrent{3, 112};
constexpr std::array<Layout, 2> kReadable{kCurrent, Layout{2, 80}};
static_assert(kCurrent.fileSize() == kStateFileSize);
// Guarantees that the longest serial number encodeSlot writes cannot run into the next slot.
static_assert(kCurrent.hasSerial() && kSerialOffset + 1 + kMaxSerialLength <= kCurrent.slotSize);
static_assert(kReadable[1].fileSize() <= kStateFileSize, "an older file fits the buffer of a current one");

enum SlotFlag : uint8_t {
    kOccupied = 1,
    kPlugged = 2,
    kReadFault = 4,
    kWriteFault = 8,
};
constexpr uint8_t kKnownFlags = kOccupied | kPlugged | kReadFault | kWriteFault;

// The put and get helpers move single bytes by shifting, so the file is the same whatever the
// machine's byte order, and the address needs no alignment. 0x1234 is stored as 34 12.
void put16(uint8_t *at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *at, uint32_t v)
{
    put16(at, static_cast<uint16_t>(v));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
}

void put64(uint8_t *at, uint64_t v)
{
    put32(at, static_cast<uint32_t>(v));
    put32(at + 4, static_cast<uint32_t>(v >> 32));
}

uint16_t get16(const uint8_t *at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t get32(const uint8_t *at) { return get16(at) | static_cast<uint32_t>(get16(at + 2)) << 16; }

// The upper half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t get64(const uint8_t *at) { return get32(at) | static_cast<uint64_t>(get32(at + 4)) << 32; }

bool allZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

// Expects a zeroed slot: the bytes after a short name or serial number are not written. Lengths
// are clamped to their fields, so an overlong text is cut, not refused.
void encodeSlot(const Device &device, uint8_t *slot)
{
    slot[0] = static_cast<uint8_t>(kOccupied | (device.plugged ? kPlugged : 0) | (device.readFault ? kReadFault : 0)
                                   | (device.writeFault ? kWriteFault : 0));
    const std::size_t nameLength = std::min(device.name.size(), kMaxNameLength);
    slot[1] = static_cast<uint8_t>(nameLength);
    put16(slot + 2, device.outputs);
    put16(slot + 4, device.inputs);
    put16(slot + 6, device.loopbackMask);
    put32(slot + 8, device.productId);
    std::memcpy(slot + kNameOffset, device.name.data(), nameLength);
    const std::size_t serialLength = std::min(device.serial.size(), kMaxSerialLength);
    slot[kSerialOffset] = static_cast<uint8_t>(serialLength);
    std::memcpy(slot + kSerialOffset + 1, device.serial.data(), serialLength);
}

Device decodeSlot(const uint8_t *slot, bool hasSerial, const std::string &path, int index)
{
    const uint8_t flags = slot[0];
    const std::size_t nameLength = slot[1];
    // Only builds the exception; the caller has to throw it.
    const auto corrupt = [&](const std::string &what) {
        return ReplaceableState("state file " + path + " is damaged: slot " + std::to_string(index) + " " + what);
    };
    if ((flags & ~kKnownFlags) != 0)
        throw corrupt("has unknown flags");
    // Checked before the name is copied, so a bad length byte cannot pull in bytes beyond the name
    // field.
    if (nameLength > kMaxNameLength)
        throw corrupt("has a name that is too long");
    Device device;
    device.plugged = flags & kPlugged;
    device.readFault = flags & kReadFault;
    device.writeFault = flags & kWriteFault;
    device.outputs = get16(slot + 2);
    device.inputs = get16(slot + 4);
    device.loopbackMask = get16(slot + 6);
    device.productId = get32(slot + 8);
    device.name.assign(reinterpret_cast<const char *>(slot + kNameOffset), nameLength);
    if (findNameProblem(device.name))
        throw corrupt("has a name with characters that are not allowed");
    if (!hasSerial)
        return device;
    const std::size_t serialLength = slot[kSerialOffset];
    // The clamp keeps the read inside the slot; the length itself is judged just below, so a cut
    // serial number is never returned. An empty one is valid.
    device.serial.assign(reinterpret_cast<const char *>(slot + kSerialOffset + 1),
                         std::min(serialLength, kMaxSerialLength));
    if (serialLength > kMaxSerialLength || (serialLength > 0 && findSerialProblem(device.serial)))
        throw corrupt("has a serial number that is not allowed");
    return device;
}

} // namespace

StateBytes encodeBoard(const Board &board)
{
    // Zeroing matters: an empty slot is skipped below, and its zero flags byte is what marks it as
    // unoccupied when read.
    StateBytes bytes{};
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    put32(bytes.data() + 8, kCurrent.version);
    put32(bytes.data() + 12, kSlotCount);
    put64(bytes.data() + 16, board.configIdentity);
    put64(bytes.data() + 24, board.configSource);
    const std::size_t nameLength = std::min(board.configName.size(), kMaxConfigNameLength);
    bytes[kCurrent.configNameOffset()] = static_cast<uint8_t>(nameLength);
    std::memcpy(bytes.data() + kCurrent.configNameOffset() + 1, board.configName.data(), nameLength);
    for (int i = 0; i < kSlotCount; ++i) {
        if (board.devices[i])
            encodeSlot(*board.devices[i], bytes.data() + kHeaderSize + i * kCurrent.slotSize);
    }
    // Has to come last, since it covers all the bytes before it.
    put32(bytes.data() + kCurrent.checksumOffset(), crc32(bytes.data(), kCurrent.checksumOffset()));
    return bytes;
}

ReplaceableState::ReplaceableState(const std::string &message) : BoardError(KRTUSB_ERR_STATE_CORRUPT, message) { }

Board decodeBoard(std::span<const uint8_t> bytes, const std::string &path)
{
    return decodeBoard(bytes, bytes.size(), path);
}

// The order of the checks decides which exception a file gets. bytes may be only the start of a
// larger file, so sizes are first judged by fileSize.
Board decodeBoard(std::span<const uint8_t> bytes, uint64_t fileSize, const std::string &path)
{
    const auto damaged = [&](const std::string &what) { return ReplaceableState("state file " + path + " " + what); };
    // A file shorter than the magic is all in bytes; it may be a cut one.
    const bool magic = std::memcmp(bytes.data(), kMagic.data(), std::min(bytes.size(), kMagic.size())) == 0;
    // The layout of the version the header names, when it is one this code reads.
    const Layout *known = nullptr;
    // Version and slot count end at byte 16, so a shorter file leaves known null. So does a
    // different slot count, even under a version in kReadable.
    if (bytes.size() >= 16 && get32(bytes.data() + 12) == kSlotCount) {
        const uint32_t version = get32(bytes.data() + 8);
        const auto found = std::find_if(kReadable.begin(), kReadable.end(),
                                        [&](const Layout &readable) { return readable.version == version; });
        if (found != kReadable.end())
            known = &*found;
    }
    // Comes before the magic test, which would take a zeroed file for a foreign one. Above
    // kJudgedSize the zeros seen are only the start, and prove nothing about the rest.
    if (fileSize <= kJudgedSize && allZero(bytes))
        throw damaged("is damaged: it holds only zero bytes");
    // A wrong magic is still treated as damage when version, slot count and exact size all fit a
    // readable layout. Otherwise the plain BoardError protects the file from being replaced.
    if (!magic && !(known && fileSize == known->fileSize()))
        throw BoardError(KRTUSB_ERR_STATE_CORRUPT, "state file " + path + " is not a krtusb state file");
    if (!magic)
        throw damaged("is damaged: its first bytes are not those of a state file");
    if (fileSize > kStateFileSize)
        throw damaged("is damaged: it is too long");
    if (bytes.size() >= 16 && !known)
        throw damaged("was written by another version of krtusb");
    // A cut file is measured against the current version's size.
    const Layout layout = known ? *known : kCurrent;
    // Past the length check above, bytes is the whole file. This exact match also keeps the
    // offsets used from here on inside the buffer.
    if (bytes.size() != layout.fileSize())
        throw damaged("is damaged: it has " + std::to_string(bytes.size()) + " bytes instead of "
                      + std::to_string(layout.fileSize()));
    if (get32(bytes.data() + layout.checksumOffset()) != crc32(bytes.data(), layout.checksumOffset()))
        throw damaged("is damaged: its checksum does not match");
    Board board;
    board.configIdentity = get64(bytes.data() + 16);
    board.configSource = get64(bytes.data() + 24);
    board.configName.assign(reinterpret_cast<const char *>(bytes.data() + layout.configNameOffset() + 1),
                            bytes[layout.configNameOffset()]);
    // The slot stride comes from the file's own layout: slot 2 starts at byte 256 in the current
    // one and at 192 in version 2. A slot without kOccupied leaves its device unset.
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t *slot = bytes.data() + kHeaderSize + i * layout.slotSize;
        if (slot[0] & kOccupied)
            board.devices[i] = decodeSlot(slot, layout.hasSerial(), path, i);
    }
    return board;
}

} // namespace krtusb
