// Entry point of the editor.
#include "EditorProgram.h"

int main(int argc, char* argv[]) {
    return runEditorProgram(argc, argv);
}
