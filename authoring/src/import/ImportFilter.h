// What the Insert menu offers to import: the open-file filter built from the file types every
// cast-member class lists ("Caligari Objects (*.cob)\n*.cob"), and which of them a chosen file is.
#pragma once

#include "CastMember.h"

// One file type a member class imports.
struct ImportEntry {
    String description;  // "Caligari Objects (*.cob)"
    String pattern;      // "*.cob"
};

// Splits "description\npattern" at its first line feed; false for an entry without one, which is
// not offered.
TARN_EXPORT bool SplitImportEntry(const String& entry, ImportEntry& split);

// "Supported Types|*.cob; *.wav|" (left out when no member lists a type), then "description|pattern|"
// for every usable entry of `members` in order, then "All Files (*.*)|*.*||".
TARN_EXPORT String BuildImportFilter(const Array<Pointer<CastMember>>& members);

// The patterns of every usable entry of `members`, "; " between them ("*.cob; *.wav").
TARN_EXPORT String SupportedPatterns(const Array<Pointer<CastMember>>& members);

// Whether a file of this name is of the type "*.ext", or of one of the types "*.a;*.b": its text
// after the last dot, compared ignoring ASCII case, since the open dialog lists SCENE.COB under
// "*.cob" too. A name without a dot matches no pattern.
TARN_EXPORT bool MatchesImportPattern(const String& pattern, const String& fileName);
