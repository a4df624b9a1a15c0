#pragma once

#include "ILibAccessor.h"

// One entry of a library file, held as an entry image in memory; the library object only reads
// and writes fields inside that image. Stores collect the console memory's current data, recalls
// deliver the image into it.
class CLibAccessFile : public ILibAccessor {
public:
    using ILibAccessor::ILibAccessor;

    K9_LIB_ACCESSOR_ENTRY_OPERATIONS
    bool isFileAccessor() const override { return true; }

    bool hasImage() const { return mHasImage; }

protected:
    std::int32_t setEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                               std::int32_t value, std::uint32_t flags) override;
    std::int32_t getEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                               std::int32_t* value) override;

private:
    // Makes a zeroed image of the library's size when there is none. Only a store does: a field
    // written into an empty entry is refused, as the console refuses it, since a zeroed image
    // around the field would be saved and recalled as the entry.
    void getBuffer();
    std::uint8_t* image() { return reinterpret_cast<std::uint8_t*>(mImage.data()); }
    std::uint32_t imageLength() const { return static_cast<std::uint32_t>(mImage.size()); }

    QByteArray mImage;
    bool mHasImage = false;
    QByteArray mUndoImage;
    bool mHasUndo = false;
    int mUndoSecondDynamics = 0;
};
