// Examora PHP engine version 2
//==============================================================================
// Examora server exam engine for PHP
//
// Follows the head that Examora writes for each exam page, inside the same PHP block, and
// relies only on the names that head sets:
//   $question, $responsea .. $responsee, $question_type, $qanswer, $explanation (arrays,
//   0 .. $rnumber-1), $rnumber, $id, $instructions, $title, $pfile, $body, $email,
//   $email_to, $email_server, $password (a bcrypt hash) and $data_folder.
//
//   GET                    the exam
//   GET ?view=scores       the password form of the scores view
//   POST exam_mode=grade   grades, records the result, mails it if asked, shows the score
//   POST exam_mode=scores  lists every recorded result, or hands them over as a file, when
//                          the password is right
//
// Results go to an SQLite database, <page file name>.results.sqlite, in the data folder:
// $data_folder beside the web site's own folder (a full path puts it anywhere), made on first
// use. Where the host allows nothing outside the web site, the folder of that name beside the
// page is used instead, and only on a server that honours .htaccess files (Apache, LiteSpeed):
// the page writes one into it that refuses every request, and refuses the folder when it
// cannot. The database runs in WAL mode with a busy timeout, so submissions sent at the same
// moment from several server processes are each recorded once.
//
// After five wrong passwords in a row from one address the scores view refuses that address
// for five minutes without checking; the count lives in the database, so it holds across the
// server's processes. The scores form carries a token that must match a cookie of the same
// browser. Every text from a request or from the database is escaped where it is shown.
//
// The first line names the engine's version.
//==============================================================================

ini_set('display_errors', '0');
header('Content-Type: text/html; charset=utf-8');
header('Cache-Control: no-store');
header('X-Content-Type-Options: nosniff');
header('X-Frame-Options: DENY');
header('Referrer-Policy: same-origin');

if (strtoupper(exam_server_value('REQUEST_METHOD')) === 'POST') {
    switch (exam_form_value('exam_mode')) {
        case 'grade':
            exam_grade();
            break;
        case 'scores':
            exam_scores();
            break;
        default:
            exam_show_exam('', false);
    }
} elseif (strtolower(exam_query_value('view')) === 'scores') {
    exam_show_password_form('');
} else {
    exam_show_exam('', false);
}

//------------------------------------------------------------------------------
// Request values as plain text ('' when missing); bytes that are not UTF-8 become U+FFFD.

function exam_text($value): string
{
    if (!is_string($value)) {
        return '';
    }
    if (preg_match('//u', $value)) {
        return $value;
    }
    return preg_replace_callback(
        '/([\x00-\x7F]|[\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}'
        . '|\xED[\x80-\x9F][\x80-\xBF]|\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}'
        . '|\xF4[\x80-\x8F][\x80-\xBF]{2})|./s',
        function ($m) {
            return isset($m[1]) && $m[1] !== '' ? $m[1] : "\u{FFFD}";
        },
        $value
    );
}

function exam_form_value(string $name): string
{
    return exam_text($_POST[$name] ?? '');
}

function exam_query_value(string $name): string
{
    return exam_text($_GET[$name] ?? '');
}

function exam_server_value(string $name): string
{
    return exam_text($_SERVER[$name] ?? '');
}

function exam_html($text): string
{
    return htmlspecialchars((string)$text, ENT_QUOTES | ENT_SUBSTITUTE | ENT_HTML401, 'UTF-8');
}

// Blanks off both ends, as the exam's own values are trimmed (spaces only).
function exam_trim(string $text): string
{
    return trim($text, ' ');
}

// A typed value without the blanks, tabs and line breaks around it.
function exam_trimmed(string $text): string
{
    return trim($text, " \t\r\n");
}

//------------------------------------------------------------------------------
// Page frame

function exam_begin_page(): void
{
    global $title, $body;
    echo "<html>\r\n<head>\r\n";
    echo "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
    echo "<title>" . $title . "</title>\r\n";
    echo "</head>\r\n";
    echo $body . "\r\n";
    echo "<h1>" . $title . "</h1>\r\n";
}

function exam_end_page(): void
{
    echo "</body>\r\n</html>\r\n";
}

function exam_message(string $message): void
{
    if ($message !== '') {
        echo "<p class=\"examora-message\"><b>" . exam_html($message) . "</b></p>\r\n";
    }
}

//------------------------------------------------------------------------------
// Questions

// The response text of one letter of question $i.
function exam_response(int $i, string $letter): string
{
    global $responsea, $responseb, $responsec, $responsed, $responsee;
    switch ($letter) {
        case 'A':
            return (string)($responsea[$i] ?? '');
        case 'B':
            return (string)($responseb[$i] ?? '');
        case 'C':
            return (string)($responsec[$i] ?? '');
        case 'D':
            return (string)($responsed[$i] ?? '');
        case 'E':
            return (string)($responsee[$i] ?? '');
    }
    return '';
}

// The letters offered for question $i: A and B always, C to E only when not blank.
function exam_shown_letters(int $i): string
{
    $letters = 'AB';
    foreach (['C', 'D', 'E'] as $letter) {
        if (exam_trim(exam_response($i, $letter)) !== '') {
            $letters .= $letter;
        }
    }
    return $letters;
}

// The correct letters of question $i, in the order A to E.
function exam_key(int $i): string
{
    global $qanswer;
    $stored = strtoupper((string)($qanswer[$i] ?? ''));
    $key = '';
    foreach (['A', 'B', 'C', 'D', 'E'] as $letter) {
        if (strpos($stored, $letter) !== false) {
            $key .= $letter;
        }
    }
    return $key;
}

function exam_is_multiple(int $i): bool
{
    global $question_type;
    return strtoupper((string)($question_type[$i] ?? '')) === 'MA';
}

// The letters the student chose for question $i, in the order A to E; only offered letters
// count.
function exam_chosen(int $i): string
{
    $letters = exam_shown_letters($i);
    $chosen = '';
    if (exam_is_multiple($i)) {
        foreach (str_split($letters) as $letter) {
            if (exam_form_value('q' . $i . '_' . $letter) !== '') {
                $chosen .= $letter;
            }
        }
    } else {
        $picked = strtoupper(exam_form_value('q' . $i));
        if (strlen($picked) === 1 && strpos($letters, $picked) !== false) {
            $chosen = $picked;
        }
    }
    return $chosen;
}

// Right only when exactly the correct letters were chosen. A Multiple Answer question whose
// boxes are all wrong ones is right when none is ticked; a single-choice question without a
// key is never right.
function exam_is_right(int $i, string $chosen): bool
{
    $key = exam_key($i);
    if (exam_is_multiple($i)) {
        return $chosen === $key;
    }
    return $key !== '' && $chosen === $key;
}

function exam_write_question(int $i, bool $keep): void
{
    global $question;
    echo "<div class=\"examora-question\">\r\n";
    echo "<p><b>" . ($i + 1) . ".</b> " . ($question[$i] ?? '') . "</p>\r\n";
    echo "<p>\r\n";
    foreach (str_split(exam_shown_letters($i)) as $letter) {
        $mark = '';
        if (exam_is_multiple($i)) {
            $type = 'checkbox';
            $field = 'q' . $i . '_' . $letter;
            if ($keep && exam_form_value($field) !== '') {
                $mark = ' checked';
            }
        } else {
            $type = 'radio';
            $field = 'q' . $i;
            if ($keep && strtoupper(exam_form_value($field)) === $letter) {
                $mark = ' checked';
            }
        }
        echo "<label><input type=\"" . $type . "\" name=\"" . $field . "\" value=\"" . $letter . "\""
            . $mark . "> " . $letter . ". " . exam_response($i, $letter) . "</label><br>\r\n";
    }
    echo "</p>\r\n</div>\r\n";
}

//------------------------------------------------------------------------------
// The exam

function exam_show_exam(string $message, bool $keep): void
{
    global $instructions, $pfile, $id, $rnumber;
    $name = $keep ? exam_form_value('exam_name') : '';
    exam_begin_page();
    exam_message($message);
    echo "<p>" . $instructions . "</p>\r\n";
    echo "<form method=\"post\" action=\"" . exam_html($pfile) . "\">\r\n";
    echo "<input type=\"hidden\" name=\"exam_mode\" value=\"grade\">\r\n";
    echo "<input type=\"hidden\" name=\"exam_id\" value=\"" . exam_html($id) . "\">\r\n";
    echo "<p>Your name: <input type=\"text\" name=\"exam_name\" size=\"40\" maxlength=\"100\" value=\""
        . exam_html($name) . "\"></p>\r\n";
    for ($i = 0; $i < $rnumber; $i++) {
        exam_write_question($i, $keep);
    }
    echo "<p><input type=\"submit\" value=\"Submit Examination\"></p>\r\n";
    echo "</form>\r\n";
    echo "<p><a href=\"" . exam_html($pfile) . "?view=scores\">Scores</a></p>\r\n";
    exam_end_page();
}

//------------------------------------------------------------------------------
// Grading

function exam_grade(): void
{
    global $id, $rnumber, $email, $title;
    if (exam_form_value('exam_id') !== (string)$id) {
        exam_show_exam('This exam has changed since you opened it.  Please answer it again.', false);
        return;
    }
    $name = exam_trimmed(exam_form_value('exam_name'));
    if ($name === '') {
        exam_show_exam('Please enter your name before you submit the examination.', true);
        return;
    }
    preg_match('/^.{0,200}/su', $name, $first);
    $name = $first[0];

    $right = 0;
    $missed = [];
    $answers = [];
    $mailAnswers = '';
    for ($i = 0; $i < $rnumber; $i++) {
        $chosen = exam_chosen($i);
        if (exam_is_right($i, $chosen)) {
            $right++;
        } else {
            $missed[] = (string)($i + 1);
        }
        $answers[] = $chosen;
        $mailAnswers .= '  ' . ($i + 1) . ': ' . $chosen . "\r\n";
    }
    $stamp = date('Y-m-d H:i:s');
    $recorded = exam_append_result($stamp, $name, $right, $answers);

    if (strtolower((string)$email) === 'yes') {
        $text = 'Examination: ' . $title . "\r\n" . 'Exam id: ' . $id . "\r\n"
            . 'Student: ' . $name . "\r\n" . 'Date: ' . $stamp . "\r\n"
            . 'Score: ' . $right . ' of ' . $rnumber . "\r\n" . "Answers:\r\n" . $mailAnswers;
        if (!$recorded) {
            $text .= "This result could not be recorded on the server.\r\n";
        }
        exam_mail_result($stamp, $text);
    }

    exam_begin_page();
    echo "<p>Thank you, " . exam_html($name) . ".</p>\r\n";
    echo "<p class=\"examora-score\">Your score: " . $right . " of " . $rnumber . " correct ("
        . exam_percent($right, $rnumber) . "%).</p>\r\n";
    if ($missed) {
        echo "<p>Questions answered incorrectly: " . implode(', ', $missed) . "</p>\r\n";
    }
    if (!$recorded) {
        exam_message('Your result could not be recorded on the server.  Please tell your instructor.');
    }
    exam_end_page();
}

// Tenths of a percent, written with a full stop whatever the server's locale.
function exam_percent(float $part, float $whole): string
{
    if ($whole <= 0) {
        return '0.0';
    }
    $tenths = (int)floor($part * 1000 / $whole + 0.5);
    return intdiv($tenths, 10) . '.' . ($tenths % 10);
}

//------------------------------------------------------------------------------
// The results database

// The data folder, made when missing; null when there is none the page may use, with the
// reason in $problem.
function exam_data_folder(?string &$problem): ?string
{
    global $data_folder;
    $name = (string)$data_folder;
    $root = rtrim(exam_server_value('DOCUMENT_ROOT'), '/\\');
    if ($root === '') {
        $root = __DIR__;
    }
    $absolute = $name !== '' && ($name[0] === '/' || $name[0] === '\\' || preg_match('/^[A-Za-z]:/', $name));
    $outside = $absolute ? $name : dirname($root) . '/' . $name;
    if (exam_folder_ready($outside)) {
        if (!exam_is_within($outside, $root)) {
            return $outside;
        }
        if (exam_reads_htaccess() && exam_folder_closed($outside)) {
            return $outside;
        }
    } elseif (exam_reads_htaccess()) {
        $inside = __DIR__ . '/' . basename($name);
        if (exam_folder_ready($inside) && exam_folder_closed($inside)) {
            return $inside;
        }
    }
    $problem = 'no folder for the results';
    return null;
}

// Makes the folder when missing (another process may make it at the same moment); whether the
// page can write there.
function exam_folder_ready(string $folder): bool
{
    if (!@is_dir($folder)) {
        @mkdir($folder, 0700, true);
    }
    return @is_dir($folder) && @is_writable($folder);
}

function exam_is_within(string $folder, string $root): bool
{
    $real = @realpath($folder);
    $rootReal = @realpath($root);
    if ($real === false || $rootReal === false) {
        return true;
    }
    return strpos($real . DIRECTORY_SEPARATOR, rtrim($rootReal, '/\\') . DIRECTORY_SEPARATOR) === 0;
}

// A folder inside the web site is closed to browsers by a .htaccess file of its own, which only
// some servers honour: the page checks both before it keeps anything there.
function exam_reads_htaccess(): bool
{
    return preg_match('/Apache|LiteSpeed/i', exam_server_value('SERVER_SOFTWARE')) === 1;
}

function exam_folder_closed(string $folder): bool
{
    $rules = "# Written by the Examora exam page: this folder holds its results.\n"
        . "<IfModule mod_authz_core.c>\nRequire all denied\n</IfModule>\n"
        . "<IfModule !mod_authz_core.c>\nOrder allow,deny\nDeny from all\n</IfModule>\n";
    $file = $folder . '/.htaccess';
    if (@file_get_contents($file) !== $rules) {
        $temporary = $file . '.' . bin2hex(random_bytes(6));
        if (@file_put_contents($temporary, $rules) !== strlen($rules) || !@rename($temporary, $file)) {
            @unlink($temporary);
        }
    }
    return @file_get_contents($file) === $rules;
}

// The name of the page's database: its own file name, as the results file of the Active
// Server Page is named.
function exam_database_name(): string
{
    global $pfile;
    $name = preg_replace('/[^A-Za-z0-9._-]/', '_', basename((string)$pfile));
    return ($name === '' ? 'exam' : $name) . '.results';
}

// The database, opened once per request with its tables; null when it cannot be had.
function exam_database(): ?PDO
{
    static $db = null;
    static $tried = false;
    if ($tried) {
        return $db;
    }
    $tried = true;
    $problem = '';
    $folder = exam_data_folder($problem);
    if ($folder === null) {
        return null;
    }
    umask(0077);
    try {
        $pdo = new PDO('sqlite:' . $folder . '/' . exam_database_name() . '.sqlite', null, null, [
            PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
            PDO::ATTR_TIMEOUT => 20,
        ]);
        $pdo->exec('PRAGMA busy_timeout = 20000');
        if (strtolower((string)$pdo->query('PRAGMA journal_mode')->fetchColumn()) !== 'wal') {
            $pdo->exec('PRAGMA journal_mode = WAL');
        }
        $pdo->exec('PRAGMA synchronous = NORMAL');
        $pdo->exec('CREATE TABLE IF NOT EXISTS results (number INTEGER PRIMARY KEY, stamp TEXT NOT NULL, '
            . 'exam_id TEXT NOT NULL, name TEXT NOT NULL, right_answers INTEGER NOT NULL, '
            . 'asked INTEGER NOT NULL, answers TEXT NOT NULL)');
        $pdo->exec('CREATE TABLE IF NOT EXISTS guesses (address TEXT PRIMARY KEY, fails INTEGER NOT NULL, '
            . 'since INTEGER NOT NULL)');
        $db = $pdo;
    } catch (Throwable $e) {
        $db = null;
    }
    return $db;
}

// Records one result; false when it could not be written.
function exam_append_result(string $stamp, string $name, int $right, array $answers): bool
{
    global $id, $rnumber;
    $db = exam_database();
    if ($db === null) {
        return false;
    }
    try {
        $insert = $db->prepare('INSERT INTO results (stamp, exam_id, name, right_answers, asked, answers) '
            . 'VALUES (?, ?, ?, ?, ?, ?)');
        return $insert->execute([$stamp, (string)$id, $name, $right, (int)$rnumber, implode(',', $answers)]);
    } catch (Throwable $e) {
        return false;
    }
}

// Every recorded result in the order of arrival, as the fields of the results file:
// date, exam, name, right, asked and the letters chosen for each question; null when they
// cannot be read.
function exam_read_results(): ?array
{
    $db = exam_database();
    if ($db === null) {
        return null;
    }
    try {
        $rows = [];
        $query = $db->query('SELECT stamp, exam_id, name, right_answers, asked, answers FROM results ORDER BY number');
        foreach ($query as $row) {
            $rows[] = array_merge(
                [(string)$row[0], (string)$row[1], (string)$row[2], (string)$row[3], (string)$row[4]],
                explode(',', (string)$row[5])
            );
        }
        return $rows;
    } catch (Throwable $e) {
        return null;
    }
}

//------------------------------------------------------------------------------
// The results file: the rows of the Active Server Page's results file, in UTF-16 with a
// byte-order mark, every field quoted, each row ended by CR LF.

// A spreadsheet runs a field that begins with =, +, -, @, a tab or a carriage return as a
// formula, so such a field gets an apostrophe in front; so does one that begins with
// apostrophes followed by one of them, so that taking one apostrophe off gives back the field.
function exam_formula_guarded(string $text): string
{
    $k = strspn($text, "'");
    if ($k < strlen($text) && strpos("=+-@\t\r", $text[$k]) !== false) {
        return "'" . $text;
    }
    return $text;
}

function exam_csv_field(string $value): string
{
    return '"' . str_replace('"', '""', exam_formula_guarded($value)) . '"';
}

// UTF-8 as UTF-16 (little-endian), without relying on an extension a host may lack.
function exam_utf16(string $text): string
{
    $out = '';
    $n = strlen($text);
    for ($i = 0; $i < $n;) {
        $c = ord($text[$i]);
        if ($c < 0x80) {
            $code = $c;
            $i += 1;
        } elseif ($c < 0xE0) {
            $code = (($c & 0x1F) << 6) | (ord($text[$i + 1]) & 0x3F);
            $i += 2;
        } elseif ($c < 0xF0) {
            $code = (($c & 0x0F) << 12) | ((ord($text[$i + 1]) & 0x3F) << 6) | (ord($text[$i + 2]) & 0x3F);
            $i += 3;
        } else {
            $code = (($c & 0x07) << 18) | ((ord($text[$i + 1]) & 0x3F) << 12)
                | ((ord($text[$i + 2]) & 0x3F) << 6) | (ord($text[$i + 3]) & 0x3F);
            $i += 4;
        }
        if ($code >= 0x10000) {
            $code -= 0x10000;
            $out .= pack('vv', 0xD800 | ($code >> 10), 0xDC00 | ($code & 0x3FF));
        } else {
            $out .= pack('v', $code);
        }
    }
    return $out;
}

function exam_send_results(array $rows): void
{
    $text = '';
    foreach ($rows as $fields) {
        $text .= implode(',', array_map('exam_csv_field', $fields)) . "\r\n";
    }
    header('Content-Type: text/csv; charset=UTF-16LE');
    header('Content-Disposition: attachment; filename="' . exam_database_name() . '.csv"');
    echo "\xFF\xFE" . exam_utf16($text);
}

//------------------------------------------------------------------------------
// Mail

// A header's text: as it is when plain ASCII, else in encoded words of UTF-8.
function exam_mail_header(string $text): string
{
    $text = preg_replace('/[\x00-\x1F\x7F]/', ' ', $text);
    if (!preg_match('/[^\x20-\x7E]/', $text) && strlen($text) <= 900) {
        return $text;
    }
    $words = [];
    $chunk = '';
    foreach (preg_split('//u', $text, -1, PREG_SPLIT_NO_EMPTY) as $char) {
        if (strlen($chunk) + strlen($char) > 45) {
            $words[] = '=?UTF-8?B?' . base64_encode($chunk) . '?=';
            $chunk = '';
        }
        $chunk .= $char;
    }
    $words[] = '=?UTF-8?B?' . base64_encode($chunk) . '?=';
    return implode("\r\n ", $words);
}

// Mails the result to the author through PHP's mail(). The recipient is the page's own, and
// nothing a student typed goes into a header: the name is in the text only. A failure is passed
// over, since the result is recorded and the student's score is shown either way.
function exam_mail_result(string $stamp, string $text): bool
{
    global $email_to, $email_server, $title;
    $to = (string)$email_to;
    if ($to === '' || preg_match('/[\r\n,;<>"]/', $to) || strpos($to, '@') === false) {
        return false;
    }
    if ((string)$email_server !== '') {
        // Only PHP on Windows sends through a named server; elsewhere the host's own mailer
        // does.
        @ini_set('SMTP', (string)$email_server);
        @ini_set('smtp_port', '25');
    }
    $headers = [
        'From' => $to,
        'MIME-Version' => '1.0',
        'Content-Type' => 'text/plain; charset=UTF-8',
        'Content-Transfer-Encoding' => '8bit',
    ];
    $subject = exam_mail_header('Exam result: ' . $title . ' (' . $stamp . ')');
    try {
        return @mail($to, $subject, $text, $headers);
    } catch (Throwable $e) {
        return false;
    }
}

//------------------------------------------------------------------------------
// Scores view

// The token of the scores form: a random value kept in a cookie of the browser that asked for
// the form and repeated in the form, so that another site cannot post it.
function exam_form_token(): string
{
    $token = exam_text($_COOKIE['examora_token'] ?? '');
    if (!preg_match('/^[0-9a-f]{32}$/', $token)) {
        $token = bin2hex(random_bytes(16));
        setcookie('examora_token', $token, [
            'path' => '',
            'httponly' => true,
            'samesite' => 'Strict',
            'secure' => exam_server_value('HTTPS') !== '' && strtolower(exam_server_value('HTTPS')) !== 'off',
        ]);
    }
    return $token;
}

function exam_token_valid(): bool
{
    $cookie = exam_text($_COOKIE['examora_token'] ?? '');
    $sent = exam_form_value('exam_token');
    return preg_match('/^[0-9a-f]{32}$/', $cookie) === 1 && hash_equals($cookie, $sent);
}

function exam_show_password_form(string $message): void
{
    global $pfile;
    $token = exam_form_token();
    exam_begin_page();
    echo "<h2>Scores</h2>\r\n";
    exam_message($message);
    echo "<form method=\"post\" action=\"" . exam_html($pfile) . "\">\r\n";
    echo "<input type=\"hidden\" name=\"exam_mode\" value=\"scores\">\r\n";
    echo "<input type=\"hidden\" name=\"exam_token\" value=\"" . exam_html($token) . "\">\r\n";
    echo "<p>Password: <input type=\"password\" name=\"exam_password\" size=\"20\"></p>\r\n";
    echo "<p><input type=\"submit\" value=\"Show Scores\"> "
        . "<input type=\"submit\" name=\"exam_download\" value=\"Download Results\"></p>\r\n";
    echo "</form>\r\n";
    exam_end_page();
}

function exam_password_matches(string $typed): bool
{
    global $password;
    $given = exam_trim($typed);
    return $given !== '' && password_verify($given, (string)$password);
}

// Whether the address gave five wrong passwords in a row, the fifth less than five minutes
// ago: then the attempt is neither checked nor counted. Otherwise the attempt is counted,
// before its password is checked, so that requests sent side by side get no more guesses.
// Null when the database cannot keep the count: then nothing is checked.
function exam_guess_refused(PDO $db, string $address): ?bool
{
    try {
        $db->exec('BEGIN IMMEDIATE');
        $read = $db->prepare('SELECT fails, since FROM guesses WHERE address = ?');
        $read->execute([$address]);
        $row = $read->fetch(PDO::FETCH_NUM);
        $read->closeCursor();
        $fails = $row ? (int)$row[0] : 0;
        $since = $row ? (int)$row[1] : 0;
        $now = time();
        $refused = false;
        if ($fails >= 5) {
            $elapsed = $now - $since;
            if ($elapsed >= 0 && $elapsed < 300) {
                $refused = true;
            } else {
                $fails = 0;
            }
        }
        if (!$refused) {
            $fails++;
            if ($fails >= 5) {
                $since = $now;
            }
            $db->prepare('INSERT OR REPLACE INTO guesses (address, fails, since) VALUES (?, ?, ?)')
                ->execute([$address, $fails, $since]);
        }
        $db->exec('COMMIT');
        return $refused;
    } catch (Throwable $e) {
        try {
            $db->exec('ROLLBACK');
        } catch (Throwable $ignored) {
        }
        return null;
    }
}

function exam_guess_forget(PDO $db, string $address): void
{
    try {
        $db->prepare('DELETE FROM guesses WHERE address = ?')->execute([$address]);
    } catch (Throwable $e) {
    }
}

function exam_scores(): void
{
    if (!exam_token_valid()) {
        exam_show_password_form('This form has expired.  Please enter the password again.');
        return;
    }
    $db = exam_database();
    if ($db === null) {
        exam_show_password_form('The results could not be read on this server.  See the help on server exams.');
        return;
    }
    $address = exam_server_value('REMOTE_ADDR');
    $refused = exam_guess_refused($db, $address);
    if ($refused === null) {
        exam_show_password_form('The results could not be read on this server.  See the help on server exams.');
        return;
    }
    if ($refused) {
        exam_show_password_form('Too many wrong passwords.  Please wait five minutes before you try again.');
        return;
    }
    if (!exam_password_matches(exam_form_value('exam_password'))) {
        exam_show_password_form('The password is not correct.');
        return;
    }
    exam_guess_forget($db, $address);
    $rows = exam_read_results();
    if ($rows !== null && exam_form_value('exam_download') !== '') {
        exam_send_results($rows);
        return;
    }
    exam_begin_page();
    echo "<h2>Scores</h2>\r\n";
    if ($rows === null) {
        exam_message('The results file could not be read.');
        $rows = [];
    }
    if (!$rows) {
        echo "<p>No results have been recorded for this exam yet.</p>\r\n";
        exam_end_page();
        return;
    }
    echo "<table border=\"1\" cellpadding=\"4\">\r\n";
    echo "<tr><th>Date</th><th>Exam</th><th>Name</th><th>Right</th><th>Asked</th>"
        . "<th>Score</th><th>Answers</th></tr>\r\n";
    $total = 0.0;
    $counted = 0;
    foreach ($rows as $fields) {
        $answers = [];
        for ($k = 5; $k < count($fields); $k++) {
            $answers[] = ($k - 4) . ': ' . $fields[$k];
        }
        $asked = (float)$fields[4];
        echo "<tr><td>" . exam_html($fields[0]) . "</td><td>" . exam_html($fields[1])
            . "</td><td>" . exam_html($fields[2]) . "</td><td>" . exam_html($fields[3])
            . "</td><td>" . exam_html($fields[4]) . "</td><td>";
        if ($asked > 0) {
            echo exam_percent((float)$fields[3], $asked) . '%';
            $total += (float)$fields[3] / $asked;
            $counted++;
        }
        echo "</td><td>" . exam_html(implode('  ', $answers)) . "</td></tr>\r\n";
    }
    echo "</table>\r\n";
    echo "<p class=\"examora-average\">Results: " . count($rows) . ".  Average score: "
        . exam_percent($total, $counted) . "%.</p>\r\n";
    exam_end_page();
}
