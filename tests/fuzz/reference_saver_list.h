#pragma once
// The XScreenSaver daemon's reading of ~/.xscreensaver, step by step as the
// daemon 6.06 goes (its file reader, then its list of savers), to hold the
// list editor against: a model apart from the editor's own reading.
#include <map>
#include <string>
#include <vector>

struct ReferenceSaver {
    bool ticked = true;
    std::string visual;
    std::string name;
    std::string command;
    bool operator==(const ReferenceSaver& other) const {
        return ticked == other.ticked && visual == other.visual && name == other.name &&
               command == other.command;
    }
};

struct ReferenceReading {
    // Every setting the daemon takes from the file, by its name as written
    // (the last one of a name counts); the list's is the one named
    // "programs" in any case.
    std::map<std::string, std::string> settings;
    bool listed = false;
    std::vector<ReferenceSaver> savers;
};

// Lines longer than 1000 bytes are left out of the model: the daemon reads
// them in pieces, which can take a backslash inside them for one that ends
// a line.
ReferenceReading referenceReading(const std::string& file);
