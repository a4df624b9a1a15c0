// Compiles the precompiled header shared by the programs of one kind; the program does nothing.
int main() {
    return 0;
}
