' Examora engine version 3
'==============================================================================
' Examora server exam engine
'
' Follows the head that Examora writes for each exam page and continues its
' server-script block. It relies only on the names that head sets:
'   question, responsea .. responsee, question_type, qanswer (arrays, 0 .. rnumber-1),
'   rnumber, id, instructions, title, pfile, body, email, email_to, email_server,
'   password ("sha256:" + salt + ":" + SHA-256 of salt and password, in hex).
'
'   GET                    the exam
'   GET ?view=scores       the password form of the scores view
'   POST exam_mode=grade   grades, records the result, mails it if asked, shows the score
'   POST exam_mode=scores  lists every recorded result when the password is right
'
' Results go to App_Data\<page file name>.results.csv beside the page (IIS never serves
' App_Data), one quoted row per submission, appended under Application.Lock. That lock
' holds within one worker process only, so opening the file is tried again for a short
' while when another process has it open. A field that a spreadsheet would run as a
' formula (one beginning with =, +, -, @, a tab or a carriage return) gets an apostrophe
' in front.
'
' After five wrong passwords in a row from one address the scores view refuses that
' address for five minutes without checking; the count lives in the Application object,
' so it holds per worker process. The time comes from Now.
'
' The first line names the engine's version: the program replaces an engine text it
' stored earlier by the current one, recognising its own texts by version and content.
'
' The text keeps to what both Windows' and Wine's VBScript run: no Join, Eval, Execute,
' AscW only with a fallback, one Private per class member, explicit .Item on collections.
' "%" and ">" never appear side by side in it, since ASP would end the block there.
'==============================================================================

Response.CodePage = 65001
Response.Charset = "utf-8"

If UCase(ExamServerValue("REQUEST_METHOD")) = "POST" Then
    Select Case ExamFormValue("exam_mode")
    Case "grade"
        ExamGrade
    Case "scores"
        ExamScores
    Case Else
        ExamShowExam "", False
    End Select
ElseIf LCase(ExamQueryValue("view")) = "scores" Then
    ExamShowPasswordForm ""
Else
    ExamShowExam "", False
End If

'------------------------------------------------------------------------------
' Request values as plain text ("" when missing)

Function ExamFormValue(name)
    ExamFormValue = CStr(Request.Form.Item(name))
End Function

Function ExamQueryValue(name)
    ExamQueryValue = CStr(Request.QueryString.Item(name))
End Function

Function ExamServerValue(name)
    ExamServerValue = CStr(Request.ServerVariables.Item(name))
End Function

Function ExamHtml(text)
    ExamHtml = Server.HTMLEncode(CStr(text))
End Function

'------------------------------------------------------------------------------
' Page frame

Sub ExamBeginPage()
    Response.Write "<html>" & vbCrLf & "<head>" & vbCrLf
    Response.Write "<meta http-equiv=""Content-Type"" content=""text/html; charset=utf-8"">" & vbCrLf
    Response.Write "<title>" & title & "</title>" & vbCrLf
    Response.Write "</head>" & vbCrLf
    Response.Write body & vbCrLf
    Response.Write "<h1>" & title & "</h1>" & vbCrLf
End Sub

Sub ExamEndPage()
    Response.Write "</body>" & vbCrLf & "</html>" & vbCrLf
End Sub

Sub ExamMessage(message)
    If message <> "" Then
        Response.Write "<p class=""examora-message""><b>" & ExamHtml(message) & "</b></p>" & vbCrLf
    End If
End Sub

'------------------------------------------------------------------------------
' Questions

' The response text of one letter of question i.
Function ExamResponse(i, letter)
    Select Case letter
    Case "A"
        ExamResponse = responsea(i)
    Case "B"
        ExamResponse = responseb(i)
    Case "C"
        ExamResponse = responsec(i)
    Case "D"
        ExamResponse = responsed(i)
    Case "E"
        ExamResponse = responsee(i)
    Case Else
        ExamResponse = ""
    End Select
End Function

' The letters offered for question i: A and B always, C to E only when not blank.
Function ExamShownLetters(i)
    Dim letters, k, letter
    letters = "AB"
    For k = 3 To 5
        letter = Mid("ABCDE", k, 1)
        If Trim(ExamResponse(i, letter)) <> "" Then letters = letters & letter
    Next
    ExamShownLetters = letters
End Function

' The correct letters of question i, in the order A to E.
Function ExamKey(i)
    Dim k, letter, stored
    stored = UCase(CStr(qanswer(i)))
    ExamKey = ""
    For k = 1 To 5
        letter = Mid("ABCDE", k, 1)
        If InStr(stored, letter) > 0 Then ExamKey = ExamKey & letter
    Next
End Function

Function ExamIsMultiple(i)
    ExamIsMultiple = (UCase(CStr(question_type(i))) = "MA")
End Function

' The letters the student chose for question i, in the order A to E; only offered
' letters count.
Function ExamChosen(i)
    Dim letters, k, letter, picked
    letters = ExamShownLetters(i)
    ExamChosen = ""
    If ExamIsMultiple(i) Then
        For k = 1 To Len(letters)
            letter = Mid(letters, k, 1)
            If ExamFormValue("q" & i & "_" & letter) <> "" Then ExamChosen = ExamChosen & letter
        Next
    Else
        picked = UCase(ExamFormValue("q" & i))
        If Len(picked) = 1 Then
            If InStr(letters, picked) > 0 Then ExamChosen = picked
        End If
    End If
End Function

' Right only when exactly the correct letters were chosen. A Multiple Answer question whose
' boxes are all wrong ones is right when none is ticked; a single-choice question without a
' key is never right.
Function ExamIsRight(i, chosen)
    Dim key
    key = ExamKey(i)
    If ExamIsMultiple(i) Then
        ExamIsRight = (chosen = key)
    Else
        ExamIsRight = (key <> "" And chosen = key)
    End If
End Function

Sub ExamWriteQuestion(i, keep)
    Dim letters, k, letter, inputType, fieldName, mark
    letters = ExamShownLetters(i)
    Response.Write "<div class=""examora-question"">" & vbCrLf
    Response.Write "<p><b>" & (i + 1) & ".</b> " & question(i) & "</p>" & vbCrLf
    Response.Write "<p>" & vbCrLf
    For k = 1 To Len(letters)
        letter = Mid(letters, k, 1)
        mark = ""
        If ExamIsMultiple(i) Then
            inputType = "checkbox"
            fieldName = "q" & i & "_" & letter
            If keep Then
                If ExamFormValue(fieldName) <> "" Then mark = " checked"
            End If
        Else
            inputType = "radio"
            fieldName = "q" & i
            If keep Then
                If UCase(ExamFormValue(fieldName)) = letter Then mark = " checked"
            End If
        End If
        Response.Write "<label><input type=""" & inputType & """ name=""" & fieldName & _
            """ value=""" & letter & """" & mark & "> " & letter & ". " & _
            ExamResponse(i, letter) & "</label><br>" & vbCrLf
    Next
    Response.Write "</p>" & vbCrLf & "</div>" & vbCrLf
End Sub

'------------------------------------------------------------------------------
' The exam

Sub ExamShowExam(message, keep)
    Dim i, name
    name = ""
    If keep Then name = ExamFormValue("exam_name")
    ExamBeginPage
    ExamMessage message
    Response.Write "<p>" & instructions & "</p>" & vbCrLf
    Response.Write "<form method=""post"" action=""" & ExamHtml(pfile) & """>" & vbCrLf
    Response.Write "<input type=""hidden"" name=""exam_mode"" value=""grade"">" & vbCrLf
    Response.Write "<input type=""hidden"" name=""exam_id"" value=""" & ExamHtml(id) & """>" & vbCrLf
    Response.Write "<p>Your name: <input type=""text"" name=""exam_name"" size=""40"" maxlength=""100"" value=""" & _
        ExamHtml(name) & """></p>" & vbCrLf
    For i = 0 To rnumber - 1
        ExamWriteQuestion i, keep
    Next
    Response.Write "<p><input type=""submit"" value=""Submit Examination""></p>" & vbCrLf
    Response.Write "</form>" & vbCrLf
    Response.Write "<p><a href=""" & ExamHtml(pfile) & "?view=scores"">Scores</a></p>" & vbCrLf
    ExamEndPage
End Sub

'------------------------------------------------------------------------------
' Grading

Sub ExamGrade()
    Dim name, i, chosen, rightCount, missed, answers, row, recorded, stamp, mailText
    If ExamFormValue("exam_id") <> CStr(id) Then
        ExamShowExam "This exam has changed since you opened it.  Please answer it again.", False
        Exit Sub
    End If
    name = ExamTrimmed(ExamFormValue("exam_name"))
    If name = "" Then
        ExamShowExam "Please enter your name before you submit the examination.", True
        Exit Sub
    End If
    name = Left(name, 200)

    rightCount = 0
    missed = ""
    answers = ""
    mailText = ""
    For i = 0 To rnumber - 1
        chosen = ExamChosen(i)
        If ExamIsRight(i, chosen) Then
            rightCount = rightCount + 1
        Else
            If missed <> "" Then missed = missed & ", "
            missed = missed & (i + 1)
        End If
        answers = answers & "," & ExamCsvField(chosen)
        mailText = mailText & "  " & (i + 1) & ": " & chosen & vbCrLf
    Next
    stamp = ExamTimestamp()
    row = ExamCsvField(stamp) & "," & ExamCsvField(id) & "," & ExamCsvField(name) & "," & _
        ExamCsvField(rightCount) & "," & ExamCsvField(rnumber) & answers
    recorded = ExamAppendResult(row)

    If LCase(CStr(email)) = "yes" Then
        mailText = "Examination: " & title & vbCrLf & "Exam id: " & id & vbCrLf & _
            "Student: " & name & vbCrLf & "Date: " & stamp & vbCrLf & _
            "Score: " & rightCount & " of " & rnumber & vbCrLf & "Answers:" & vbCrLf & mailText
        If Not recorded Then mailText = mailText & "This result could not be recorded on the server." & vbCrLf
        ExamMailResult name, mailText
    End If

    ExamBeginPage
    Response.Write "<p>Thank you, " & ExamHtml(name) & ".</p>" & vbCrLf
    Response.Write "<p class=""examora-score"">Your score: " & rightCount & " of " & rnumber & _
        " correct (" & ExamPercent(rightCount, rnumber) & "%).</p>" & vbCrLf
    If missed <> "" Then
        Response.Write "<p>Questions answered incorrectly: " & missed & "</p>" & vbCrLf
    End If
    If Not recorded Then
        ExamMessage "Your result could not be recorded on the server.  Please tell your instructor."
    End If
    ExamEndPage
End Sub

' Tenths of a percent, written with a full stop whatever the server's locale.
Function ExamPercent(part, whole)
    Dim tenths
    If whole <= 0 Then
        ExamPercent = "0.0"
        Exit Function
    End If
    tenths = Int(part * 1000 / whole + 0.5)
    ExamPercent = CStr(tenths \ 10) & "." & CStr(tenths Mod 10)
End Function

Function ExamTimestamp()
    Dim t
    t = Now
    ExamTimestamp = Year(t) & "-" & ExamTwo(Month(t)) & "-" & ExamTwo(Day(t)) & " " & _
        ExamTwo(Hour(t)) & ":" & ExamTwo(Minute(t)) & ":" & ExamTwo(Second(t))
End Function

Function ExamTwo(n)
    ExamTwo = Right("0" & n, 2)
End Function

'------------------------------------------------------------------------------
' The results file

' A field in quotes. A spreadsheet runs a field that begins with =, +, -, @, a tab or a
' carriage return as a formula, so such a field gets an apostrophe in front, inside the quotes.
Function ExamCsvField(value)
    Dim text
    text = CStr(value)
    If ExamLooksLikeFormula(text) Then text = "'" & text
    ExamCsvField = """" & Replace(text, """", """""") & """"
End Function

' Whether a field needs the apostrophe: it begins with one of those, or with apostrophes
' followed by one of them (so that taking one apostrophe off gives back what was written).
Function ExamLooksLikeFormula(text)
    Dim k
    k = 1
    Do While Mid(text, k, 1) = "'"
        k = k + 1
    Loop
    ExamLooksLikeFormula = (k <= Len(text) And InStr("=+-@" & vbTab & vbCr, Mid(text, k, 1)) > 0)
End Function

' A typed value without the blanks, tabs and line breaks around it (Trim takes blanks only).
Function ExamTrimmed(value)
    Dim text, first, last
    text = CStr(value)
    first = 1
    last = Len(text)
    Do While first <= last
        If InStr(" " & vbTab & vbCr & vbLf, Mid(text, first, 1)) = 0 Then Exit Do
        first = first + 1
    Loop
    Do While last >= first
        If InStr(" " & vbTab & vbCr & vbLf, Mid(text, last, 1)) = 0 Then Exit Do
        last = last - 1
    Loop
    ExamTrimmed = Mid(text, first, last - first + 1)
End Function

' A field as it was before ExamCsvField marked it.
Function ExamFieldValue(field)
    ExamFieldValue = field
    If Left(field, 1) = "'" Then
        If ExamLooksLikeFormula(Mid(field, 2)) Then ExamFieldValue = Mid(field, 2)
    End If
End Function

' The file's path; makes its folder when missing. Another worker process may make the
' folder at the same moment, which is no failure.
Function ExamResultsPath(fs)
    Dim folder
    folder = Server.MapPath("App_Data")
    If Not fs.FolderExists(folder) Then
        On Error Resume Next
        fs.CreateFolder folder
        On Error GoTo 0
    End If
    ExamResultsPath = fs.BuildPath(folder, pfile & ".results.csv")
End Function

' The results file opened for appending (mode 8, created in UTF-16 when missing) or for
' reading (mode 1); Nothing when it cannot be opened. Another worker process of the site
' may hold the file open for a moment, and the file system then refuses it: the open is
' tried again after a short pause, for about three seconds in all.
Function ExamOpenResults(fs, mode)
    Dim attempt, stream
    Set stream = Nothing
    For attempt = 1 To 30
        Set stream = ExamTryOpenResults(fs, mode)
        If Not stream Is Nothing Then Exit For
        ExamPause 0.1
    Next
    Set ExamOpenResults = stream
End Function

Function ExamTryOpenResults(fs, mode)
    Dim path, stream
    Set stream = Nothing
    On Error Resume Next
    path = ExamResultsPath(fs)
    If Err.Number = 0 Then
        If mode = 8 And Not fs.FileExists(path) Then
            Set stream = fs.CreateTextFile(path, False, True)
        Else
            Set stream = fs.OpenTextFile(path, mode, False, -1)
        End If
    End If
    If Err.Number <> 0 Then Set stream = Nothing
    Err.Clear
    Set ExamTryOpenResults = stream
End Function

' Waits about the given number of seconds (ASP has no sleep); Timer starts again from 0
' at midnight.
Sub ExamPause(seconds)
    Dim start, passed
    start = Timer
    Do
        passed = Timer - start
        If passed < 0 Then passed = passed + 86400
    Loop While passed < seconds
End Sub

' Appends one row (in UTF-16, so every name survives) under the application lock; False
' when the row could not be written. Only opening is tried again: a row that fails while
' it is written is not written twice.
Function ExamAppendResult(row)
    Dim fs, stream, written
    written = False
    Set stream = Nothing
    On Error Resume Next
    Application.Lock
    Set fs = Server.CreateObject("Scripting.FileSystemObject")
    Set stream = ExamOpenResults(fs, 8)
    If Err.Number <> 0 Then Set stream = Nothing
    If Not stream Is Nothing Then
        stream.Write row & vbCrLf
        stream.Close
        written = (Err.Number = 0)
    End If
    Err.Clear
    Application.Unlock
    ExamAppendResult = written
End Function

' The whole results file as text ("" when there is none yet); failed tells whether it
' could not be read.
Function ExamReadResults(failed)
    Dim fs, path, stream
    ExamReadResults = ""
    failed = False
    Set stream = Nothing
    On Error Resume Next
    Application.Lock
    Set fs = Server.CreateObject("Scripting.FileSystemObject")
    path = ExamResultsPath(fs)
    If fs.FileExists(path) Then
        Set stream = ExamOpenResults(fs, 1)
        If Err.Number <> 0 Then Set stream = Nothing
        If stream Is Nothing Then
            failed = True
        Else
            If Not stream.AtEndOfStream Then ExamReadResults = stream.ReadAll
            stream.Close
        End If
    End If
    If Err.Number <> 0 Then failed = True
    Err.Clear
    Application.Unlock
End Function

' Splits the file's text into rows of quoted fields: a Dictionary of Dictionaries, both
' indexed from 0. A line break or comma inside quotes belongs to the field.
Function ExamParseRows(text)
    Dim rows, fields, pos, n, value, q, ch
    Set rows = CreateObject("Scripting.Dictionary")
    pos = 1
    n = Len(text)
    Do While pos <= n
        Set fields = CreateObject("Scripting.Dictionary")
        Do
            value = ""
            If Mid(text, pos, 1) = """" Then
                pos = pos + 1
                Do
                    q = InStr(pos, text, """")
                    If q = 0 Then
                        value = value & Mid(text, pos)
                        pos = n + 1
                        Exit Do
                    End If
                    value = value & Mid(text, pos, q - pos)
                    If Mid(text, q + 1, 1) = """" Then
                        value = value & """"
                        pos = q + 2
                    Else
                        pos = q + 1
                        Exit Do
                    End If
                Loop
            End If
            Do While pos <= n
                ch = Mid(text, pos, 1)
                If ch = "," Or ch = vbCr Or ch = vbLf Then Exit Do
                value = value & ch
                pos = pos + 1
            Loop
            fields.Add fields.Count, ExamFieldValue(value)
            If Mid(text, pos, 1) = "," Then
                pos = pos + 1
            Else
                Exit Do
            End If
        Loop
        If Mid(text, pos, 1) = vbCr Then pos = pos + 1
        If Mid(text, pos, 1) = vbLf Then pos = pos + 1
        If fields.Count >= 5 Then rows.Add rows.Count, fields
    Loop
    Set ExamParseRows = rows
End Function

'------------------------------------------------------------------------------
' Mail

' Mails the result to the author through CDO; any failure is passed over, since the
' result is already recorded and the student's score is shown either way.
Function ExamMailResult(name, text)
    Dim message, settings, schema, subjectName
    On Error Resume Next
    schema = "http://schemas.microsoft.com/cdo/configuration/"
    Set message = Server.CreateObject("CDO.Message")
    Set settings = message.Configuration.Fields
    settings.Item(schema & "sendusing") = 2
    settings.Item(schema & "smtpserver") = email_server
    settings.Item(schema & "smtpserverport") = 25
    settings.Item(schema & "smtpconnectiontimeout") = 30
    settings.Update
    subjectName = Replace(Replace(name, vbCr, " "), vbLf, " ")
    message.BodyPart.Charset = "utf-8"
    message.From = email_to
    message.Fields.Item("urn:schemas:httpmail:to") = email_to
    message.Fields.Update
    message.Subject = "Exam result: " & subjectName & " (" & title & ")"
    message.TextBody = text
    message.Send
    ExamMailResult = (Err.Number = 0)
    Err.Clear
End Function

'------------------------------------------------------------------------------
' Scores view

Sub ExamShowPasswordForm(message)
    ExamBeginPage
    Response.Write "<h2>Scores</h2>" & vbCrLf
    ExamMessage message
    Response.Write "<form method=""post"" action=""" & ExamHtml(pfile) & """>" & vbCrLf
    Response.Write "<input type=""hidden"" name=""exam_mode"" value=""scores"">" & vbCrLf
    Response.Write "<p>Password: <input type=""password"" name=""exam_password"" size=""20""></p>" & vbCrLf
    Response.Write "<p><input type=""submit"" value=""Show Scores""></p>" & vbCrLf
    Response.Write "</form>" & vbCrLf
    ExamEndPage
End Sub

Function ExamPasswordMatches(typed)
    Dim parts, given
    ExamPasswordMatches = False
    given = Trim(typed)
    If given = "" Then Exit Function
    parts = Split(CStr(password), ":")
    If UBound(parts) <> 2 Then Exit Function
    If parts(0) <> "sha256" Then Exit Function
    ExamPasswordMatches = (ExamSha256Hex(parts(1) & given) = LCase(parts(2)))
End Function

' Wrong passwords in a row from one address, kept in the Application object (and so per
' worker process) under a name of this page. An attempt is counted before its password is
' checked, so that requests sent side by side get no more guesses; a right password clears
' the count.
Function ExamGuessKey(address)
    ExamGuessKey = "examora.scores|" & pfile & "|" & address
End Function

Function ExamNumber(value)
    ExamNumber = 0
    If IsNumeric(value) Then ExamNumber = CDbl(value)
End Function

' True when the address gave five wrong passwords in a row and the fifth came less than
' five minutes ago; then the attempt is neither checked nor counted. Otherwise counts it.
Function ExamGuessRefused(address)
    Dim key, fails, since, t, elapsed
    key = ExamGuessKey(address)
    t = CDbl(Now)
    ExamGuessRefused = False
    Application.Lock
    fails = ExamNumber(Application.Contents.Item(key & "|fails"))
    since = ExamNumber(Application.Contents.Item(key & "|since"))
    If fails >= 5 Then
        elapsed = Int((t - since) * 86400 + 0.5)
        If elapsed >= 0 And elapsed < 300 Then
            ExamGuessRefused = True
        Else
            fails = 0
        End If
    End If
    If Not ExamGuessRefused Then
        fails = fails + 1
        Application.Contents.Item(key & "|fails") = fails
        If fails >= 5 Then Application.Contents.Item(key & "|since") = t
    End If
    Application.Unlock
End Function

Sub ExamGuessForget(address)
    Dim key
    key = ExamGuessKey(address)
    Application.Lock
    Application.Contents.Remove key & "|fails"
    Application.Contents.Remove key & "|since"
    Application.Unlock
End Sub

Sub ExamScores()
    Dim rows, fields, r, k, total, counted, asked, answers, text, failed, address
    address = ExamServerValue("REMOTE_ADDR")
    If ExamGuessRefused(address) Then
        ExamShowPasswordForm "Too many wrong passwords.  Please wait five minutes before you try again."
        Exit Sub
    End If
    If Not ExamPasswordMatches(ExamFormValue("exam_password")) Then
        ExamShowPasswordForm "The password is not correct."
        Exit Sub
    End If
    ExamGuessForget address
    failed = False
    text = ExamReadResults(failed)
    Set rows = ExamParseRows(text)
    ExamBeginPage
    Response.Write "<h2>Scores</h2>" & vbCrLf
    If failed Then ExamMessage "The results file could not be read."
    If rows.Count = 0 Then
        Response.Write "<p>No results have been recorded for this exam yet.</p>" & vbCrLf
        ExamEndPage
        Exit Sub
    End If
    Response.Write "<table border=""1"" cellpadding=""4"">" & vbCrLf
    Response.Write "<tr><th>Date</th><th>Exam</th><th>Name</th><th>Right</th><th>Asked</th>" & _
        "<th>Score</th><th>Answers</th></tr>" & vbCrLf
    total = 0
    counted = 0
    For r = 0 To rows.Count - 1
        Set fields = rows.Item(r)
        asked = 0
        If IsNumeric(fields.Item(4)) Then asked = CDbl(fields.Item(4))
        answers = ""
        For k = 5 To fields.Count - 1
            If answers <> "" Then answers = answers & "  "
            answers = answers & (k - 4) & ": " & fields.Item(k)
        Next
        Response.Write "<tr><td>" & ExamHtml(fields.Item(0)) & "</td><td>" & ExamHtml(fields.Item(1)) & _
            "</td><td>" & ExamHtml(fields.Item(2)) & "</td><td>" & ExamHtml(fields.Item(3)) & _
            "</td><td>" & ExamHtml(fields.Item(4)) & "</td><td>"
        If asked > 0 And IsNumeric(fields.Item(3)) Then
            Response.Write ExamPercent(CDbl(fields.Item(3)), asked) & "%"
            total = total + CDbl(fields.Item(3)) / asked
            counted = counted + 1
        End If
        Response.Write "</td><td>" & ExamHtml(answers) & "</td></tr>" & vbCrLf
    Next
    Response.Write "</table>" & vbCrLf
    Response.Write "<p class=""examora-average"">Results: " & rows.Count & ".  Average score: " & _
        ExamPercent(total, counted) & "%.</p>" & vbCrLf
    ExamEndPage
End Sub

'------------------------------------------------------------------------------
' SHA-256. Words are whole numbers from 0 to 2^32 - 1 held in doubles; And and Xor work
' on their 16-bit halves, since VBScript's bit operators take 32-bit signed numbers.

Function ExamWordAdd(a, b)
    ExamWordAdd = a + b
    If ExamWordAdd >= 4294967296 Then ExamWordAdd = ExamWordAdd - 4294967296
End Function

Function ExamWordXor(a, b)
    Dim ah, bh
    ah = Int(a / 65536)
    bh = Int(b / 65536)
    ExamWordXor = (ah Xor bh) * 65536 + ((a - ah * 65536) Xor (b - bh * 65536))
End Function

Function ExamWordAnd(a, b)
    Dim ah, bh
    ah = Int(a / 65536)
    bh = Int(b / 65536)
    ExamWordAnd = (ah And bh) * 65536 + ((a - ah * 65536) And (b - bh * 65536))
End Function

Function ExamWordRotr(x, n)
    Dim p, q
    p = 2 ^ n
    q = Int(x / p)
    ExamWordRotr = q + (x - q * p) * (4294967296 / p)
End Function

Function ExamWordShr(x, n)
    ExamWordShr = Int(x / (2 ^ n))
End Function

Function ExamHex8(x)
    Dim h
    h = Int(x / 65536)
    ExamHex8 = LCase(Right("000" & Hex(h), 4) & Right("000" & Hex(x - h * 65536), 4))
End Function

' The UTF-16 code of a character: AscW where the interpreter has it, Asc otherwise.
Function ExamCharCode(ch)
    Dim c
    On Error Resume Next
    c = AscW(ch)
    If Err.Number <> 0 Then
        Err.Clear
        c = Asc(ch)
    End If
    On Error GoTo 0
    If c < 0 Then c = c + 65536
    ExamCharCode = c
End Function

' The UTF-8 bytes of a text, as an array of numbers.
Function ExamUtf8(text)
    Dim bytes, n, i, c, low
    ReDim bytes(4 * Len(text) + 1)
    n = 0
    i = 1
    Do While i <= Len(text)
        c = ExamCharCode(Mid(text, i, 1))
        If c >= 55296 And c <= 56319 And i < Len(text) Then
            low = ExamCharCode(Mid(text, i + 1, 1))
            If low >= 56320 And low <= 57343 Then
                c = 65536 + (c - 55296) * 1024 + (low - 56320)
                i = i + 1
            End If
        End If
        If c < 128 Then
            bytes(n) = c
            n = n + 1
        ElseIf c < 2048 Then
            bytes(n) = 192 + Int(c / 64)
            bytes(n + 1) = 128 + (c Mod 64)
            n = n + 2
        ElseIf c < 65536 Then
            bytes(n) = 224 + Int(c / 4096)
            bytes(n + 1) = 128 + (Int(c / 64) Mod 64)
            bytes(n + 2) = 128 + (c Mod 64)
            n = n + 3
        Else
            bytes(n) = 240 + Int(c / 262144)
            bytes(n + 1) = 128 + (Int(c / 4096) Mod 64)
            bytes(n + 2) = 128 + (Int(c / 64) Mod 64)
            bytes(n + 3) = 128 + (c Mod 64)
            n = n + 4
        End If
        i = i + 1
    Loop
    ReDim Preserve bytes(n)
    ExamUtf8 = bytes
End Function

' SHA-256 of the UTF-8 bytes of a text, as 64 lower-case hex digits.
Function ExamSha256Hex(text)
    Dim k, h, w, msg, n, total, i, j, t, s0, s1, ch, maj, t1, t2, bits, block
    Dim a, b, c, d, e, f, g, hh
    k = Array(1116352408, 1899447441, 3049323471, 3921009573, 961987163, 1508970993, _
        2453635748, 2870763221, 3624381080, 310598401, 607225278, 1426881987, 1925078388, _
        2162078206, 2614888103, 3248222580, 3835390401, 4022224774, 264347078, 604807628, _
        770255983, 1249150122, 1555081692, 1996064986, 2554220882, 2821834349, 2952996808, _
        3210313671, 3336571891, 3584528711, 113926993, 338241895, 666307205, 773529912, _
        1294757372, 1396182291, 1695183700, 1986661051, 2177026350, 2456956037, 2730485921, _
        2820302411, 3259730800, 3345764771, 3516065817, 3600352804, 4094571909, 275423344, _
        430227734, 506948616, 659060556, 883997877, 958139571, 1322822218, 1537002063, _
        1747873779, 1955562222, 2024104815, 2227730452, 2361852424, 2428436474, 2756734187, _
        3204031479, 3329325298)
    h = Array(1779033703, 3144134277, 1013904242, 2773480762, 1359893119, 2600822924, _
        528734635, 1541459225)
    msg = ExamUtf8(text)
    n = UBound(msg)
    total = Int((n + 8) / 64) * 64 + 64
    ReDim Preserve msg(total - 1)
    For i = n To total - 1
        msg(i) = 0
    Next
    msg(n) = 128
    bits = n * 8
    For i = total - 1 To total - 8 Step -1
        msg(i) = bits - Int(bits / 256) * 256
        bits = Int(bits / 256)
    Next
    ReDim w(63)
    For block = 0 To total - 1 Step 64
        For t = 0 To 15
            j = block + 4 * t
            w(t) = ((msg(j) * 256 + msg(j + 1)) * 256 + msg(j + 2)) * 256 + msg(j + 3)
        Next
        For t = 16 To 63
            s0 = ExamWordXor(ExamWordXor(ExamWordRotr(w(t - 15), 7), ExamWordRotr(w(t - 15), 18)), _
                ExamWordShr(w(t - 15), 3))
            s1 = ExamWordXor(ExamWordXor(ExamWordRotr(w(t - 2), 17), ExamWordRotr(w(t - 2), 19)), _
                ExamWordShr(w(t - 2), 10))
            w(t) = ExamWordAdd(ExamWordAdd(w(t - 16), s0), ExamWordAdd(w(t - 7), s1))
        Next
        a = h(0)
        b = h(1)
        c = h(2)
        d = h(3)
        e = h(4)
        f = h(5)
        g = h(6)
        hh = h(7)
        For t = 0 To 63
            s1 = ExamWordXor(ExamWordXor(ExamWordRotr(e, 6), ExamWordRotr(e, 11)), ExamWordRotr(e, 25))
            ch = ExamWordXor(ExamWordAnd(e, f), ExamWordAnd(4294967295 - e, g))
            t1 = ExamWordAdd(ExamWordAdd(ExamWordAdd(hh, s1), ExamWordAdd(ch, k(t))), w(t))
            s0 = ExamWordXor(ExamWordXor(ExamWordRotr(a, 2), ExamWordRotr(a, 13)), ExamWordRotr(a, 22))
            maj = ExamWordXor(ExamWordXor(ExamWordAnd(a, b), ExamWordAnd(a, c)), ExamWordAnd(b, c))
            t2 = ExamWordAdd(s0, maj)
            hh = g
            g = f
            f = e
            e = ExamWordAdd(d, t1)
            d = c
            c = b
            b = a
            a = ExamWordAdd(t1, t2)
        Next
        h(0) = ExamWordAdd(h(0), a)
        h(1) = ExamWordAdd(h(1), b)
        h(2) = ExamWordAdd(h(2), c)
        h(3) = ExamWordAdd(h(3), d)
        h(4) = ExamWordAdd(h(4), e)
        h(5) = ExamWordAdd(h(5), f)
        h(6) = ExamWordAdd(h(6), g)
        h(7) = ExamWordAdd(h(7), hh)
    Next
    ExamSha256Hex = ""
    For i = 0 To 7
        ExamSha256Hex = ExamSha256Hex & ExamHex8(h(i))
    Next
End Function
%>
