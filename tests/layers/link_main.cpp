// link_main.cpp -- an empty program: linked with one whole library and the layers below it, it proves the library needs nothing above
int main() { return 0; }
