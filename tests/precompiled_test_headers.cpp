// The executable that compiles the headers every test reuses; it runs no test of its own.
int main() {
    return 0;
}
