# The per-file half of the MT-32 ROM scan (mt32.sh), one pass over every file in mt32/: which
# files must be read, and what the files are. Kept to POSIX awk (mawk, gawk, the BSD awk of
# macOS), run in the C locale.
#
# Input, three files, each after its part=N:
#   the listing in the folder's order: "SIZE MTIME CTIME DEV:INO ./NAME" per file (stat's
#   line, the link followed), "l./NAME" per link, "o./NAME" per entry that is no file, "n"
#   per name with a line break;
#   the digests read: "SHA-1  PATH" as sha1sum and shasum write them (a leading backslash
#   marks a name written escaped);
#   the cache as the last run left it: "SHA-1 TAB key TAB PATH" per file, and "pair TAB ..."
#   (last, or first as older runs wrote it).
# Variables: dir (mt32/) and work (the run's own folder) from the environment, rows (the table's rows in its order, each
# "SIZE:SHA-1:ROLE", between spaces), links ("seen" once the links' own lines are in the
# listing), want:
#   "read": the links to look at, or else the files to read, or else as "judge";
#   "again": the files the digests leave out, or else as "judge";
#   "judge": "judged UNKNOWN HALVES FILES NEWLINES HIDDEN READ CHANGED", "p" and the cache's
#     pair line, "F TAB ROW TAB PATH" per table row recognised (the first file in the
#     folder's order), "h TAB PATH" per half of a split dump, "o TAB NAME" per entry that is
#     no file; and a changed cache's file lines into work/cache;
#   "cache": the cache's file lines.
# The files to read come as "read" and how many files the hashing tool takes at a time in
# each of its runs, between spaces, with their paths, one a line, in work/run.1, work/run.2
# and so on; or as "again" and the paths, one a line.

BEGIN {
    dir = ENVIRON["mt32_scan_dir"]
    work = ENVIRON["mt32_scan_work"]
    count = split(rows, row, " ")
    for (r = 1; r <= count; r++) {
        split(row[r], field, ":")
        if (!(field[1] in known_size))
            sizes[++size_count] = field[1]
        known_size[field[1]] = 1
        known_digest[field[2]] = 1
        if (!((field[1] " " field[2]) in row_of)) {
            row_of[field[1] " " field[2]] = r - 1
            role[r - 1] = field[3]
        }
    }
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

substr($0, 1, 5) == "pair\t" {
    if (!pair_seen)
        pair_line = $0
    pair_seen = 1
    next
}

{
    old_lines++
    digest = substr($0, 1, 40)
    tail = substr($0, 41)
    if (length(digest) == 40 && digest !~ /[^0-9a-f]/ && !(tail in cached)) {
        cached[tail] = digest
        cached_at[tail] = old_lines
    }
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

# Whether the file or its subfolder is hidden (a name beginning with a dot).
function hidden(path,    name) {
    name = substr(path, length(dir) + 2)
    return substr(name, 1, 1) == "." || index(name, "/.") > 0
}

# Sets digest_of[i] for each file whose digest is known, and lists the files still to read.
function know(    i, tail) {
    to_read = 0
    for (i = 1; i <= files; i++) {
        tail = "\t" file_key[i] "\t" file_path[i]
        if (tail in cached) {
            digest_of[i] = cached[tail]
            from_cache[i] = cached_at[tail]
        } else if (file_path[i] in read_digest) {
            digest_of[i] = read_digest[file_path[i]]
        } else if (file_size[i] in known_size) {
            reading[++to_read] = i
        }
    }
}

# The runs of the hashing tool, one size after another: up to 4096 files and 64 MiB a run, so
# that each keeps well inside its time limit (and xargs keeps the command line short).
function ask(    s, j, n, per, runs, file) {
    for (s = 1; s <= size_count; s++) {
        n = 0
        for (j = 1; j <= to_read; j++)
            if (file_size[reading[j]] == sizes[s]) {
                if (n++ == 0)
                    file = work "/run." (++run_count)
                print file_path[reading[j]] > file
            }
        if (n == 0)
            continue
        close(file)
        per = int(67108864 / sizes[s])
        per = per > 4096 ? 4096 : per < 1 ? 1 : per
        runs = runs " " per
    }
    print "read"
    print substr(runs, 2)
}

function ask_again(    j) {
    print "again"
    for (j = 1; j <= to_read; j++)
        print file_path[reading[j]]
}

function judge(    i, r, d, lines, unknown, halves, counted, hidden_count, read_count, changed) {
    for (i = 1; i <= files; i++) {
        counted++
        if (!(i in digest_of)) {
            if (file_size[i] in known_size) {
                continue
            } else if (hidden(file_path[i])) {
                hidden_count++
                counted--
            } else {
                unknown++
            }
            continue
        }
        d = digest_of[i]
        new_line[++lines] = d "\t" file_key[i] "\t" file_path[i]
        if (!(i in from_cache)) {
            read_count++
            changed = 1
        } else if (from_cache[i] != lines) {
            changed = 1
        }
        if (!((file_size[i] " " d) in row_of)) {
            if (hidden(file_path[i])) {
                hidden_count++
                counted--
            } else {
                unknown++
            }
            continue
        }
        r = row_of[file_size[i] " " d]
        if (role[r] == "half") {
            halves++
            half_path[++half_count] = file_path[i]
        } else if (!(r in found)) {
            found[r] = file_path[i]
        }
    }
    if (lines != old_lines)
        changed = 1
    if (want == "cache") {
        for (i = 1; i <= lines; i++)
            print new_line[i]
        return
    }
    if (changed) {
        printf "" > (work "/cache")
        for (i = 1; i <= lines; i++)
            print new_line[i] > (work "/cache")
        close(work "/cache")
    }
    printf "judged %d %d %d %d %d %d %d\n", unknown, halves, counted, newlines, hidden_count,
        read_count, changed
    print "p" pair_line
    for (r = 0; r < count; r++)
        if (r in found)
            print "F\t" r "\t" found[r]
    for (i = 1; i <= half_count; i++)
        print "h\t" half_path[i]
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
    if (to_read > 0 && want == "read")
        ask()
    else if (to_read > 0 && want == "again")
        ask_again()
    else
        judge()
}
