# The Debian package: `cpack -G DEB` in the build folder makes lumacue_<version>_<arch>.deb from
# the install rules. dpkg-shlibdeps works out the runtime libraries it depends on.

set(CPACK_PACKAGE_NAME lumacue)
set(CPACK_PACKAGE_VENDOR "Lumacue Pro maintainers")
set(CPACK_PACKAGE_CONTACT "Lumacue Pro maintainers <maintainers@lumacue.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teleprompter: script editor and full-screen presentation")
set(CPACK_PACKAGE_DESCRIPTION [[
Lumacue Pro is a teleprompter. Its editor writes the script as rich text,
each stretch with its own colour, bold or italic, and keeps the presentation
settings: colours, font size, centring, speed, mirroring and margins. The
presentation scrolls the script full screen, mirrored for prompter glass
when needed, at a speed set with the keys 0 to 9.
Scripts are saved as .tpt files; one opened from the file manager is
presented full screen.]])
set(CPACK_PACKAGE_HOMEPAGE_URL https://lumacue.com/)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spelling needs a dictionary, the help link a desktop opener; the fonts draw the Devanagari,
# Thai and colour emoji that the default face lacks; following the reader's voice needs the
# English speech model. (Mesa's drivers come with the GL library.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "hunspell-en-us | hunspell-dictionary, pocketsphinx-en-us, fonts-lohit-deva, fonts-tlwg-garuda-otf, fonts-noto-color-emoji, xdg-utils")

include(CPack)
