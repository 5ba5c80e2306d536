// The binary COB reader: the header checks, the chunk loop, the PolH, Grou and Mat1 chunks and the
// pictures the materials' textures name.
// Every count, size and index in a file is treated as hostile: nothing is allocated beyond what
// the file could hold, no seek goes backwards past a chunk's start, and no triangle is kept that
// points outside its object's lists.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "LittleEndian.h"
#include "NormalList.h"
#include "QVObject.h"
#include "TarnFormat.h"

namespace {

// Deeper trees are refused: drawing, smoothing and releasing a tree recurse once per level.
constexpr int kMaxCOBDepth = 256;

constexpr uint8_t kHoleFlag = 8;

float LoadLEFloat(const unsigned char* bytes)
{
    return std::bit_cast<float>(LoadLE32(bytes));
}
int16_t LoadLEInt16(const unsigned char* bytes)
{
    return static_cast<int16_t>(LoadLE16(bytes));
}
int32_t LoadLEInt32(const unsigned char* bytes)
{
    return static_cast<int32_t>(LoadLE32(bytes));
}

int Depth(const QVObject* object)
{
    int depth = 0;
    for (const QVObject* p = object->GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

}  // namespace

struct QVObject::ReadContext {
    ReadContext(QVFile* file, const String& fileName, Debugger* debugger)
        : file(file), fileName(fileName), debugger(debugger)
    {
    }

    QVFile* file;
    const String& fileName;
    Debugger* debugger;
    long fileSize = 0;
    // The chunk table: the object of the first PolH or Grou chunk read with each id.
    std::unordered_map<int32_t, QVObject*> objectsById;
    // How many more material records this load may create. A Mat1 chunk of 49 bytes can ask for
    // 32768 records (786 KB); the budget keeps the memory of a load in proportion to its file.
    int64_t materialBudget = 0;
    // The bytes of every picture the file carries, by name; decoded only when a material names it.
    std::map<std::string, std::vector<unsigned char>> pictures;

    void ErrorOut(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!debugger) return;
        va_list args;
        va_start(args, format);
        const String text = FormatV(format, args);
        va_end(args);
        debugger->ErrorOut("%s", text.c_str());
    }
    // One item of `size` bytes; a short read is a failure (the position is then left undefined:
    // every caller stops reading).
    bool Read(void* destination, size_t size);
    // Moves by `bytes` from the current position, as the file's own relative seek would.
    bool Skip(long bytes);
    long Position() const { return bufferStart + long(cursor); }
    // Whether `count` items of `itemSize` bytes can still follow in the file. A count that cannot
    // is the same short read that reading the items would end in, found before allocating them.
    bool CanHold(int64_t count, int64_t itemSize) { return count <= (fileSize - Position()) / itemSize; }
    // Reading goes on at the chunk's declared end, whether the reader stopped short of it or ran past.
    void SkipToChunkEnd(long dataStart, int32_t dataSize) { Skip(dataStart + dataSize - Position()); }

  private:
    // The file is read ahead in blocks: a face list is read item by item, a few bytes at a time,
    // and passing each item through the byte stream (and a seek per face) would cost more than
    // the parsing. `buffer[0, filled)` holds the file's bytes from `bufferStart`; the reader stands
    // at `bufferStart + cursor` and the file itself at `bufferStart + filled`.
    // The block is not cleared: only the bytes read into it are ever used, and a small file
    // touches no more of it than its own size.
    static constexpr size_t kBlock = size_t{1} << 18;
    std::unique_ptr<unsigned char[]> buffer{new unsigned char[kBlock]};
    long bufferStart = 0;
    size_t cursor = 0;
    size_t filled = 0;
};

bool QVObject::ReadContext::Read(void* destination, size_t size)
{
    if (size == 0) return true;
    auto* out = static_cast<unsigned char*>(destination);
    const size_t buffered = std::min(size, filled - cursor);
    std::memcpy(out, buffer.get() + cursor, buffered);
    cursor += buffered;
    if (buffered == size) return true;
    out += buffered;
    size -= buffered;
    bufferStart += long(filled);
    cursor = filled = 0;
    if (size >= kBlock) {
        // Large arrays go straight to their destination.
        if (file->ReadData(out, unsigned(size), 1) != 1) return false;
        bufferStart += long(size);
        return true;
    }
    filled = file->ReadData(buffer.get(), 1, unsigned(kBlock));
    if (filled < size) return false;
    std::memcpy(out, buffer.get(), size);
    cursor = size;
    return true;
}

bool QVObject::ReadContext::Skip(long bytes)
{
    if (bytes == 0) return true;
    if (bytes >= -long(cursor) && bytes <= long(filled - cursor)) {
        cursor = size_t(long(cursor) + bytes);
        return true;
    }
    // The file stands at the end of the buffered bytes: the seek is made from there. A refused
    // seek moves nothing, so the buffer stays as it was.
    if (!file->Seek(long(cursor) - long(filled) + bytes, 1)) return false;
    bufferStart = file->GetPosition();
    cursor = filled = 0;
    return true;
}

bool QVObject::LoadCOBFile(Pointer<QVFile> file, String fileName, Debugger* debugger)
{
    ReadContext context(file, fileName, debugger);
    if (!file || !file->OpenFile(fileName, "rb")) {
        context.ErrorOut("Unable to open COB file %s\n", fileName.c_str());
        return false;
    }
    bool reachedEnd = false;
    char header[kCOBHeaderSize];
    if (!context.Read(header, sizeof header)) {
        context.ErrorOut("Abnormal COB file header termination %s\n", fileName.c_str());
    } else if (std::memcmp(header, kCOBVersionText, kCOBVersionLength) != 0) {
        context.ErrorOut("Not a version 00.01 Caligari COB file %s\n", fileName.c_str());
    } else if (header[kCOBVersionLength] != kCOBBinaryLetter) {
        context.ErrorOut("Not a binary COB file %s\n", fileName.c_str());
    } else {
        context.fileSize = long(file->GetFileSize());
        context.materialBudget = 32768 + int64_t(context.fileSize);
        for (;;) {
            unsigned char bytes[20];
            if (!context.Read(bytes, sizeof bytes)) break;
            COBChunkHeader chunk;
            std::memcpy(chunk.type, bytes, 4);
            chunk.majorVersion = LoadLEInt16(bytes + 4);
            chunk.minorVersion = LoadLEInt16(bytes + 6);
            chunk.id = LoadLEInt32(bytes + 8);
            chunk.parentId = LoadLEInt32(bytes + 12);
            chunk.size = LoadLEInt32(bytes + 16);
            const ChunkResult result = ProcessCOBChunk(chunk, context);
            if (result == ChunkResult::EndReached) reachedEnd = true;
            if (result == ChunkResult::EndReached || result == ChunkResult::Error) break;
        }
        if (!reachedEnd) context.ErrorOut("COB file error: EOF reached before END chunk %s\n", fileName.c_str());
        FindCOBTextures(context);
    }
    file->CloseFile();
    return reachedEnd;
}

QVObject::ChunkResult QVObject::ProcessCOBChunk(const COBChunkHeader& header, ReadContext& context)
{
    if (std::memcmp(header.type, "END ", 4) == 0) return ChunkResult::EndReached;
    // A negative size would send reading back into the chunk itself, over and over.
    if (header.size < 0) {
        context.ErrorOut("COB file error: chunk ID %d has the negative size %d in %s\n", header.id, header.size,
                         context.fileName.c_str());
        return ChunkResult::Error;
    }
    QVObject* parent = this;
    if (header.parentId != 0) {
        const auto found = context.objectsById.find(header.parentId);
        parent = found == context.objectsById.end() ? nullptr : found->second;
    }
    if (std::memcmp(header.type, "Grou", 4) == 0) return ProcessCOBGrouChunk(header, parent, context);
    if (std::memcmp(header.type, "PolH", 4) == 0) return ProcessCOBPolHChunk(header, parent, context);
    if (std::memcmp(header.type, "Mat1", 4) == 0) return ProcessCOBMat1Chunk(header, parent, context);
    if (std::memcmp(header.type, kCOBImageChunkType, 4) == 0) return ProcessCOBImageChunk(header, context);
    return context.Skip(header.size) ? ChunkResult::Skipped : ChunkResult::Error;
}

QVObject* QVObject::StartCOBObject(const COBChunkHeader& header, QVObject* parent, float matrix[12],
                                   ReadContext& context)
{
    QVObject* object = this;
    if (header.parentId == 0) {
        m_pParent = nullptr;
    } else if (!parent) {
        context.ErrorOut("Error in COB file. Unable to find parent %d for object ID %d\n", header.parentId, header.id);
        return nullptr;
    } else if (Depth(parent) + 1 > kMaxCOBDepth) {
        context.ErrorOut("Error in COB file. Object ID %d is nested deeper than %d levels\n", header.id, kMaxCOBDepth);
        return nullptr;
    } else {
        Pointer<QVObject> child = new QVObject;
        child->m_pParent = parent;
        parent->m_children.push_back(child);
        object = child;
    }
    context.objectsById.emplace(header.id, object);

    unsigned char counts[4];
    if (!context.Read(counts, sizeof counts)) return nullptr;
    const int16_t duplicates = LoadLEInt16(counts);
    const int16_t length = LoadLEInt16(counts + 2);
    const String suffix = duplicates > 0 ? Format(",%d", duplicates) : String();
    if (length > 0) {
        std::vector<char> characters(size_t(length) + 1, '\0');
        if (!context.Read(characters.data(), size_t(length))) return nullptr;
        object->m_name = String(characters.data()) + suffix;
    } else {
        object->m_name = String("NoName") + suffix;
    }

    unsigned char axes[48];
    if (!context.Read(axes, sizeof axes)) return nullptr;
    float* targets[4] = {object->m_center, object->m_axisX, object->m_axisY, object->m_axisZ};
    for (int i = 0; i < 12; ++i) targets[i / 3][i % 3] = LoadLEFloat(axes + 4 * i);
    // Centers are kept relative to the parent's, so that drawing each child inside its parent's
    // translation puts it where the file has it.
    for (const QVObject* a = object->m_pParent; a; a = a->m_pParent) {
        for (int i = 0; i < 3; ++i) object->m_center[i] -= a->m_center[i];
    }

    unsigned char position[48];
    if (!context.Read(position, sizeof position)) return nullptr;
    for (int i = 0; i < 12; ++i) matrix[i] = LoadLEFloat(position + 4 * i);
    return object;
}

QVObject::ChunkResult QVObject::ProcessCOBGrouChunk(const COBChunkHeader& header, QVObject* parent,
                                                    ReadContext& context)
{
    const long start = context.Position();
    float matrix[12];
    if (!StartCOBObject(header, parent, matrix, context)) return ChunkResult::Error;
    if (context.Position() - start > header.size) {
        context.ErrorOut("ProcessCOBGrouChunk overshot chunk size! End Pos = %d\n", int(context.Position()));
    }
    context.SkipToChunkEnd(start, header.size);
    return ChunkResult::Read;
}

QVObject::ChunkResult QVObject::ProcessCOBPolHChunk(const COBChunkHeader& header, QVObject* parent,
                                                    ReadContext& context)
{
    const long start = context.Position();
    float m[12];
    QVObject* object = StartCOBObject(header, parent, m, context);
    if (!object) return ChunkResult::Error;

    // The old triangles index the lists about to be replaced: they go with them.
    object->m_triangles.clear();
    object->m_normals.clear();

    unsigned char countBytes[4];
    if (!context.Read(countBytes, 4)) return ChunkResult::Error;
    int32_t count = std::max(LoadLEInt32(countBytes), 0);
    object->m_vertices.clear();
    if (!context.CanHold(count, 12)) return ChunkResult::Error;
    std::vector<unsigned char> bytes;
    AssignLarge(bytes, size_t(count) * 12, static_cast<unsigned char>(0));
    if (!context.Read(bytes.data(), bytes.size())) return ChunkResult::Error;
    std::vector<float> offsets;  // the object's own center, then each ancestor's, subtracted in turn
    for (const QVObject* a = object; a; a = a->m_pParent) offsets.insert(offsets.end(), a->m_center, a->m_center + 3);
    ReserveLarge(object->m_vertices, size_t(count));
    object->m_vertices.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const float x = LoadLEFloat(&bytes[12 * size_t(i)]);
        const float y = LoadLEFloat(&bytes[12 * size_t(i) + 4]);
        const float z = LoadLEFloat(&bytes[12 * size_t(i) + 8]);
        float v[3];
        for (int row = 0; row < 3; ++row)
            v[row] = m[4 * row] * x + m[4 * row + 1] * y + m[4 * row + 2] * z + m[4 * row + 3];
        for (size_t k = 0; k < offsets.size(); k += 3) {
            for (int j = 0; j < 3; ++j) v[j] -= offsets[k + size_t(j)];
        }
        object->m_vertices[size_t(i)] = {v[0], v[1], v[2]};
    }

    if (!context.Read(countBytes, 4)) return ChunkResult::Error;
    count = std::max(LoadLEInt32(countBytes), 0);
    object->m_texCoords.clear();
    if (!context.CanHold(count, 8)) return ChunkResult::Error;
    AssignLarge(bytes, size_t(count) * 8, static_cast<unsigned char>(0));
    if (!context.Read(bytes.data(), bytes.size())) return ChunkResult::Error;
    ReserveLarge(object->m_texCoords, size_t(count));
    object->m_texCoords.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        object->m_texCoords[size_t(i)] = {LoadLEFloat(&bytes[8 * size_t(i)]), LoadLEFloat(&bytes[8 * size_t(i) + 4])};
    }

    if (!ReadCOBFaces(object, context)) return ChunkResult::Error;

    if (context.Position() - start > header.size) {
        context.ErrorOut("ProcessCOBPolHChunk for %s overshot chunk size! End Pos = %d\n", object->m_name.c_str(),
                         int(context.Position()));
    }
    context.SkipToChunkEnd(start, header.size);
    return ChunkResult::Read;
}

bool QVObject::ReadCOBFaces(QVObject* object, ReadContext& context)
{
    unsigned char bytes[4];
    if (!context.Read(bytes, 4)) return false;
    const int32_t faceCount = LoadLEInt32(bytes);
    // Each face takes at least its flags and vertex count (3 bytes).
    if (!context.CanHold(faceCount, 3)) return false;
    const long facesStart = context.Position();

    // First pass: how many triangles the faces make. A negative vertex count passes over nothing
    // (taken as it stands it would step backwards into the face list).
    int64_t total = 0;
    int64_t polygons = 0;
    for (int32_t f = 0; f < faceCount; ++f) {
        if (!context.Read(bytes, 3)) return false;
        const int16_t n = LoadLEInt16(bytes + 1);
        const long skip = ((bytes[0] & kHoleFlag) ? 0 : 2) + 8 * long(std::max<int16_t>(n, 0));
        if (!context.Skip(skip)) return false;
        if (n >= 3) {
            total += n - 2;
            ++polygons;
        }
    }
    // Every triangle past the first of a face needs one more index pair of 8 bytes in the file.
    if (total > context.fileSize / 8) return false;
    if (!context.Skip(facesStart - context.Position())) return false;

    // Second pass: the triangles, flat-shaded with one normal per face.
    std::vector<COBTriangle> triangles;
    ReserveLarge(triangles, size_t(total));
    // One normal per polygon at most; a polygon takes at least 27 bytes of the file.
    NormalList normals;
    normals.Reserve(size_t(polygons));
    const auto keep = [&] {
        object->m_triangles = std::move(triangles);
        object->m_normals = normals.Take();
    };
    const int32_t vertexCount = int32_t(object->m_vertices.size());
    const int32_t texCoordCount = int32_t(object->m_texCoords.size());
    int32_t material = 0;  // what a hole that opens the list is drawn with
    int rejected = 0;
    std::vector<unsigned char> pairBytes;
    std::vector<int32_t> pairs;
    for (int32_t f = 0; f < faceCount; ++f) {
        if (!context.Read(bytes, 3)) {
            keep();
            return false;
        }
        const uint8_t flags = bytes[0];
        const int16_t n = LoadLEInt16(bytes + 1);
        if (!(flags & kHoleFlag)) {
            if (!context.Read(bytes, 2)) {
                keep();
                return false;
            }
            material = LoadLEInt16(bytes);
        }
        if (n < 3) {
            if (n > 0 && !context.Skip(8 * long(n))) {
                keep();
                return false;
            }
            continue;
        }
        pairBytes.resize(8 * size_t(n));
        if (!context.Read(pairBytes.data(), pairBytes.size())) {
            keep();
            return false;
        }
        pairs.resize(2 * size_t(n));
        bool inside = true;
        for (size_t i = 0; i < pairs.size(); ++i) {
            pairs[i] = LoadLEInt32(&pairBytes[4 * i]);
            const int32_t limit = (i % 2 == 0) ? vertexCount : texCoordCount;
            if (pairs[i] < 0 || pairs[i] >= limit) inside = false;
        }
        if (!inside || int64_t(triangles.size()) + n - 2 > total) {
            ++rejected;
            continue;
        }
        // A fan that flips the file's winding: (p0, p2, p1), (p0, p3, p2), ...
        const size_t first = triangles.size();
        for (int k = 0; k < n - 2; ++k) {
            COBTriangle t{};
            const int corners[3] = {0, k + 2, k + 1};
            for (int c = 0; c < 3; ++c) {
                t.vertex[c] = pairs[2 * size_t(corners[c])];
                t.texCoord[c] = pairs[2 * size_t(corners[c]) + 1];
            }
            t.material = material;
            triangles.push_back(t);
        }
        const COBTriangle& t0 = triangles[first];
        const int32_t normal = normals.FindOrAppend(FaceNormal(object->m_vertices[size_t(t0.vertex[0])],
                                                               object->m_vertices[size_t(t0.vertex[1])],
                                                               object->m_vertices[size_t(t0.vertex[2])]));
        for (size_t t = first; t < triangles.size(); ++t) {
            for (int c = 0; c < 3; ++c) triangles[t].normal[c] = normal;
        }
    }
    keep();
    if (rejected > 0) {
        context.ErrorOut("ProcessCOBPolHChunk for %s skipped %d faces with indices outside the lists\n",
                         object->m_name.c_str(), rejected);
    }
    return true;
}

QVObject::ChunkResult QVObject::ProcessCOBMat1Chunk(const COBChunkHeader& header, QVObject* parent,
                                                    ReadContext& context)
{
    if (!parent) {
        context.ErrorOut("Error in COB file. Unable to find parent %d for object ID %d\n", header.parentId, header.id);
        return ChunkResult::Error;
    }
    const long start = context.Position();
    unsigned char bytes[2 + 3 + 24];
    if (!context.Read(bytes, 2)) return ChunkResult::Error;
    const int16_t number = LoadLEInt16(bytes);
    if (number < 0) {
        context.ErrorOut("ProcessCOBMat1Chunk no: %d - for %s is not a material number\n", number,
                         parent->m_name.c_str());
        context.SkipToChunkEnd(start, header.size);
        return ChunkResult::Skipped;
    }
    // Shader type, facet type and autofacet angle (ignored), then colour, opacity and coefficients.
    if (!context.Read(bytes + 2, 3 + 24)) return ChunkResult::Error;
    const unsigned char* values = bytes + 5;
    const COBMaterial material = {LoadLEFloat(values),
                                  LoadLEFloat(values + 4),
                                  LoadLEFloat(values + 8),
                                  LoadLEFloat(values + 12),
                                  2.0f * LoadLEFloat(values + 16) - 1.0f,
                                  LoadLEFloat(values + 20)};
    // Numbers nobody filled yet stand for the default material until a chunk of their own comes.
    const int64_t growth = int64_t(number) + 1 - int64_t(parent->m_materials.size());
    if (growth > context.materialBudget) {
        context.ErrorOut("ProcessCOBMat1Chunk no: %d - for %s is more materials than the file can hold\n", number,
                         parent->m_name.c_str());
        context.SkipToChunkEnd(start, header.size);
        return ChunkResult::Skipped;
    }
    if (growth > 0) {
        context.materialBudget -= growth;
        parent->m_materials.resize(size_t(number) + 1, kDefaultCOBMaterial);
    }
    parent->m_materials[size_t(number)] = material;
    ReadCOBMaterialTexture(parent, number, start + header.size, context);

    if (context.Position() - start > header.size) {
        context.ErrorOut("ProcessCOBMat1Chunk no: %d - for %s overshot chunk size! End Pos = %d\n", number,
                         parent->m_name.c_str(), int(context.Position()));
    }
    context.SkipToChunkEnd(start, header.size);
    return ChunkResult::Read;
}

void QVObject::ReadCOBMaterialTexture(QVObject* target, int16_t number, long chunkEnd, ReadContext& context)
{
    // A later chunk for the same number replaces the texture as well as the colour.
    if (size_t(number) < target->m_materialTextures.size()) target->m_materialTextures[size_t(number)] = {};
    auto remaining = [&] { return chunkEnd - context.Position(); };
    // Highlight exponent and refraction index, then the optional maps, each behind a two-letter id:
    // "e:" an environment map (passed over), "t:" the texture.
    unsigned char bytes[8];
    if (remaining() < 10 || !context.Read(bytes, 8)) return;
    char id[2];
    if (!context.Read(id, 2)) return;
    if (id[0] == 'e' && id[1] == ':') {
        if (remaining() < 3 || !context.Read(bytes, 3)) return;
        const int16_t length = LoadLEInt16(bytes + 1);
        if (length < 0 || remaining() < long(length) + 2 || !context.Skip(length) || !context.Read(id, 2)) return;
    }
    if (id[0] != 't' || id[1] != ':') return;
    if (remaining() < 3 || !context.Read(bytes, 3)) return;
    const uint8_t flags = bytes[0];
    const int16_t length = LoadLEInt16(bytes + 1);
    if (length <= 0 || remaining() < length) return;
    std::string fileName(size_t(length), '\0');
    if (!context.Read(fileName.data(), fileName.size())) return;
    if (target->m_materialTextures.size() <= size_t(number)) target->m_materialTextures.resize(size_t(number) + 1);
    target->m_materialTextures[size_t(number)] = {fileName, (flags & kCOBTextureTile) != 0};
}

QVObject::ChunkResult QVObject::ProcessCOBImageChunk(const COBChunkHeader& header, ReadContext& context)
{
    const long start = context.Position();
    unsigned char counts[4];
    if (header.size < 4 || !context.Read(counts, sizeof counts)) {
        context.SkipToChunkEnd(start, header.size);
        return ChunkResult::Skipped;
    }
    const int16_t length = LoadLEInt16(counts + 2);
    const long size = long(header.size) - 4 - long(length);
    if (length <= 0 || size <= 0) {
        context.ErrorOut("The picture chunk ID %d of %s has no name or no bytes\n", header.id,
                         context.fileName.c_str());
        context.SkipToChunkEnd(start, header.size);
        return ChunkResult::Skipped;
    }
    if (!context.CanHold(int64_t(header.size) - 4, 1)) return ChunkResult::Error;
    std::string name(size_t(length), '\0');
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!context.Read(name.data(), name.size()) || !context.Read(bytes.data(), bytes.size())) return ChunkResult::Error;
    context.pictures[name] = std::move(bytes);
    return ChunkResult::Read;
}

void QVObject::FindCOBTextures(ReadContext& context)
{
    std::map<std::string, std::shared_ptr<ModelTexture>> decoded;
    m_pictures.clear();
    std::vector<QVObject*> pending{this};
    while (!pending.empty()) {
        QVObject* object = pending.back();
        pending.pop_back();
        for (auto child = object->m_children.rbegin(); child != object->m_children.rend(); ++child)
            pending.push_back(child->Get());
        object->m_textures.resize(object->m_materialTextures.size());
        for (size_t i = 0; i < object->m_materialTextures.size(); ++i) {
            const std::string& name = object->m_materialTextures[i].fileName;
            std::shared_ptr<ModelTexture>& texture = object->m_textures[i];
            if (name.empty()) {
                texture.reset();
                continue;
            }
            // An object read by an earlier load keeps the picture found then.
            const bool kept = texture && texture->GetName() == name && !context.pictures.count(name);
            if (!kept) {
                auto [entry, added] = decoded.try_emplace(name);
                const auto bytes = context.pictures.find(name);
                // A file from elsewhere may name pictures it does not carry (a modeller's bitmaps
                // on its author's disk): such a material draws in its colour, as it always did.
                if (added && bytes != context.pictures.end()) {
                    ModelImage image;
                    std::string error;
                    if (DecodeModelImage(bytes->second.data(), bytes->second.size(), image, error)) {
                        entry->second = std::make_shared<ModelTexture>(name, std::move(image));
                    } else {
                        context.ErrorOut("The texture %s of %s is drawn without its picture: %s\n", name.c_str(),
                                         object->m_name.c_str(), error.c_str());
                    }
                }
                texture = entry->second;
            }
            if (texture && std::find(m_pictures.begin(), m_pictures.end(), texture) == m_pictures.end())
                m_pictures.push_back(texture);
        }
    }
}
