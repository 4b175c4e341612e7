# The per-file half of the MT-32 ROM scan (mt32.sh), one pass over every file in mt32/: which
# files must be read, and what the files are. Kept to POSIX awk (mawk, gawk, the BSD awk of
# macOS), run in the C locale.
#
# Input, three parts, each ended by a line "=":
#   the listing in the folder's order: "SIZE MTIME CTIME DEV:INO ./NAME" per file (stat's
#   line, the link followed), "l./NAME" per link not yet looked at, "o./NAME" per entry that
#   is no file, "n" per name with a line break;
#   the digests read: "SHA-1  PATH" as sha1sum and shasum write them (a leading backslash
#   marks a name written escaped);
#   the cache as the last run left it: "pair TAB ..." and "SHA-1 TAB key TAB PATH" lines.
# Variables: dir (mt32/, from the environment), rows (the table's rows in its order, each
# "SIZE:SHA-1:ROLE", between spaces), want ("read": ask for the files to read; "again": ask
# for those the digests leave out; "judge": judge what is known; "cache": the cache's new
# lines), links ("seen" once the links' own lines are in the listing).
#
# Output for "read" while links are to be looked at: "links", then their "./NAME", one a line.
# Then for "read" and "again" when files are to be read: "read" (or "again"), the sizes of
# the runs of the hashing tool, then the paths, one a line. Otherwise (and always for
# "judge"): "judged UNKNOWN HALVES FILES NEWLINES HIDDEN READ CHANGED", "p" and the cache's
# first line, then "F TAB ROW TAB PATH" per table row recognised (the first file in the folder's
# order), "h TAB NAME" per half of a split dump and "o TAB NAME" per entry that is no file.
# For "cache": the cache's new lines.

BEGIN {
    dir = ENVIRON["mt32_scan_dir"]
    count = split(rows, row, " ")
    for (r = 1; r <= count; r++) {
        split(row[r], field, ":")
        known_size[field[1]] = 1
        known_digest[field[2]] = 1
        if (!((field[1] " " field[2]) in row_of)) {
            row_of[field[1] " " field[2]] = r - 1
            role[r - 1] = field[3]
        }
    }
    part = 0
    files = 0
    cache_lines = 0
}

$0 == "=" && part < 2 {
    part++
    next
}

part == 0 {
    if ($0 == "n") {
        newlines++
    } else if (substr($0, 1, 3) == "o./") {
        others[++other_count] = substr($0, 4)
    } else if (substr($0, 1, 3) == "l./") {
        if (links != "seen")
            links_left[++link_count] = substr($0, 2)
    } else if ((at = index($0, " ./")) > 0) {
        key = substr($0, 1, at - 1)
        if (key ~ /^[0-9]+ [^ ]+ [^ ]+ [0-9]+:[0-9]+$/) {
            files++
            file_key[files] = key
            file_path[files] = dir "/" substr($0, at + 3)
            file_size[files] = substr(key, 1, index(key, " ") - 1)
        }
    }
    next
}

part == 1 {
    line = $0
    escaped = substr(line, 1, 1) == "\\"
    if (escaped)
        line = substr(line, 2)
    digest = substr(line, 1, 40)
    if (length(digest) != 40 || digest ~ /[^0-9a-f]/ || substr(line, 41, 1) != " ")
        next
    name = substr(line, 43)
    if (escaped)
        name = unescape(name)
    if (!(name in read_digest))
        read_digest[name] = digest
    next
}

# The cache: its first line names the pair, then a line per file.
{
    cache_lines++
    if (cache_lines == 1) {
        pair_line = $0
        next
    }
    old_line[cache_lines - 1] = $0
    tail = substr($0, 41)
    digest = substr($0, 1, 40)
    if (length(digest) == 40 && digest !~ /[^0-9a-f]/ && !(tail in cached))
        cached[tail] = digest
}

# sha1sum writes a backslash as \\, a line break as \n and a carriage return as \r.
function unescape(text,    out, c) {
    out = ""
    while (length(text) > 0) {
        c = substr(text, 1, 1)
        if (c == "\\" && length(text) > 1) {
            c = substr(text, 2, 1)
            if (c == "n")
                c = "\n"
            else if (c == "r")
                c = "\r"
            text = substr(text, 3)
        } else {
            text = substr(text, 2)
        }
        out = out c
    }
    return out
}

function hidden(path,    name) {
    name = substr(path, length(dir) + 2)
    return substr(name, 1, 1) == "." || index(name, "/.") > 0
}

# Sets digest_of[i] for each file whose digest is known, and lists the files still to read.
function know(    i, tail) {
    to_read = 0
    for (i = 1; i <= files; i++) {
        tail = "\t" file_key[i] "\t" file_path[i]
        if (tail in cached)
            digest_of[i] = cached[tail]
        else if (file_path[i] in read_digest) {
            digest_of[i] = read_digest[file_path[i]]
            fresh[i] = 1
        } else if (file_size[i] in known_size)
            reading[++to_read] = i
    }
}

# The runs of the hashing tool: up to 256 files, 16 MiB and 64 KiB of names each, so that
# each keeps well inside its time limit and the command line stays short.
function ask(word,    i, j, runs, run, bytes, chars, sizes) {
    runs = 0
    run = 0
    for (j = 1; j <= to_read; j++) {
        i = reading[j]
        if (run > 0 && (run >= 256 || bytes + file_size[i] > 16777216 ||
                        chars + length(file_path[i]) > 65536)) {
            sizes = sizes " " run
            run = 0
        }
        if (run == 0) {
            bytes = 0
            chars = 0
        }
        run++
        bytes += file_size[i]
        chars += length(file_path[i]) + 1
    }
    sizes = sizes " " run
    print word
    print substr(sizes, 2)
    for (j = 1; j <= to_read; j++)
        print file_path[reading[j]]
}

function judge(    i, r, d, unknown, halves, counted, hidden_count, read_count, changed, lines) {
    lines = 0
    changed = 0
    for (i = 1; i <= files; i++) {
        counted++
        if (!(i in digest_of)) {
            if (!(file_size[i] in known_size) && hidden(file_path[i])) {
                hidden_count++
                counted--
            } else if (!(file_size[i] in known_size))
                unknown++
            continue
        }
        d = digest_of[i]
        if (i in fresh)
            read_count++
        new_line[++lines] = d "\t" file_key[i] "\t" file_path[i]
        if (lines > cache_lines - 1 || old_line[lines] != new_line[lines])
            changed = 1
        if (!(d in known_digest) || !((file_size[i] " " d) in row_of)) {
            if (hidden(file_path[i])) {
                hidden_count++
                counted--
            } else
                unknown++
            continue
        }
        r = row_of[file_size[i] " " d]
        if (role[r] == "half") {
            halves++
            half_name[++half_count] = file_path[i]
        } else if (!(r in found))
            found[r] = file_path[i]
    }
    if (cache_lines > 0 && lines != cache_lines - 1)
        changed = 1
    if (want == "cache") {
        for (i = 1; i <= lines; i++)
            print new_line[i]
        return
    }
    printf "judged %d %d %d %d %d %d %d\n", unknown, halves, counted, newlines, hidden_count,
        read_count, changed
    print "p" pair_line
    for (r = 0; r < count; r++)
        if (r in found)
            print "F\t" r "\t" found[r]
    for (i = 1; i <= half_count; i++)
        print "h\t" half_name[i]
    for (i = 1; i <= other_count; i++)
        print "o\t" others[i]
}

END {
    if (link_count > 0 && want == "read") {
        print "links"
        for (i = 1; i <= link_count; i++)
            print links_left[i]
        exit
    }
    know()
    if (to_read > 0 && (want == "read" || want == "again"))
        ask(want)
    else
        judge()
}
