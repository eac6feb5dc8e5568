# Run by the build (cmake -P): replaces the build tree's content folder with a fresh copy of
# the checkout's content/ and the interface faces, so a binary reads the content it was built
# with and a file deleted from content/ is gone here too.
# In: SOURCE (content/), DESTINATION (share/rotline/content), FONTS (the .ttf files, split by |).
file(REMOVE_RECURSE ${DESTINATION})
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
string(REPLACE "|" ";" fonts "${FONTS}")
file(COPY ${fonts} DESTINATION ${DESTINATION}/fonts)
