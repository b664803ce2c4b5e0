' A small stand-in for classic ASP, so that a generated exam page runs under cscript (Wine's
' or Windows'). It gives the page the objects Request, Response, Server, Session and
' Application, a FileSystemObject that notes whether files are written under the
' application lock and counts the opens the file system refused, a CDO.Message that records
' what it would send or fails on demand, and a clock (Now) that cases set.
'
' Each run is one request in a process of its own. A case that names a worker with
' HostUseWorker gets the Application contents that the worker's earlier runs left, as the
' requests of one worker process of a web server share them.
'
' A run file is this host, then a case file that defines CaseRequest and CaseChecks, then
' "CaseRequest", the page turned into VBScript, "CaseChecks" and "HostFinish". HostFinish
' prints the closing line "N passed, N failed"; Wine prints nothing for a script error, so a
' run without that line failed.
'
' Keeps to what Wine's VBScript runs: one Private per member, no optional arguments (every
' call passes all of them), no member named To.

Dim HostPassed, HostFailed
HostPassed = 0
HostFailed = 0

' Trim as a web server's VBScript has it: it takes off blanks only, where Wine's also takes
' tabs and line breaks. With this one the page trims as it would on a real server.
Function Trim(text)
    Dim first, last
    first = 1
    last = Len(text)
    Do While first <= last
        If Mid(text, first, 1) <> " " Then Exit Do
        first = first + 1
    Loop
    Do While last >= first
        If Mid(text, last, 1) <> " " Then Exit Do
        last = last - 1
    Loop
    Trim = Mid(text, first, last - first + 1)
End Function

' Set before the page runs: by cases, and by the test from the page's head (id, password).
Dim HostMailFails, HostFailWrites, HostFailReads, HostExamId, HostStoredPassword
HostMailFails = False
HostFailWrites = False
HostFailReads = False
HostExamId = ""
HostStoredPassword = ""

' Read by cases after the page ran.
Dim HostMailAttempts, HostMailSent, HostLastMail, HostUnlockedWrites, HostWrites
HostMailAttempts = 0
HostMailSent = 0
Set HostLastMail = Nothing
HostUnlockedWrites = 0
HostWrites = 0

' Opens of files and folders that the file system refused (another process had the file
' open, or made it first); when HostRefusalMarker names a file, the first refusal creates it
' in the site folder, so that a process holding the file knows it may let go.
Dim HostOpenRefusals, HostRefusalMarker
HostOpenRefusals = 0
HostRefusalMarker = ""

' The worker whose Application contents this run continues ("" for none).
Dim HostWorker
HostWorker = ""

' The time Now gives the page: the real time while it is Empty.
Dim HostClock

Function Now()
    If IsEmpty(HostClock) Then
        Now = Date + Time
    Else
        Now = HostClock
    End If
End Function

' A fixed moment plus some seconds, for cases that set the clock.
Function HostTimeAt(seconds)
    HostTimeAt = DateSerial(2026, 3, 2) + TimeSerial(10, 0, 0) + seconds / 86400
End Function

Function HostCreate(progId)
    Set HostCreate = CreateObject(progId)
End Function

Function HostSiteFolder()
    HostSiteFolder = HostCreate("Scripting.FileSystemObject").GetParentFolderName(WScript.ScriptFullName)
End Function

'------------------------------------------------------------------------------
' Collections that read "" for a missing key and ignore letter case, as ASP's do

Class HostCollection
    Private items_

    Private Sub Class_Initialize()
        Set items_ = HostCreate("Scripting.Dictionary")
        items_.CompareMode = 1
    End Sub

    Public Default Property Get Item(key)
        If items_.Exists(key) Then
            Item = items_.Item(key)
        Else
            Item = ""
        End If
    End Property

    Public Property Let Item(key, value)
        items_.Item(key) = value
    End Property

    Public Property Get Count()
        Count = items_.Count
    End Property

    Public Function Exists(key)
        Exists = items_.Exists(key)
    End Function

    Public Sub Remove(key)
        If items_.Exists(key) Then items_.Remove key
    End Sub

    ' Not ASP: the keys, as an array.
    Public Property Get Keys()
        Keys = items_.Keys
    End Property
End Class

'------------------------------------------------------------------------------
' Request, Response, Server, Session, Application

Class HostRequestObject
    Private form_
    Private query_
    Private variables_

    Private Sub Class_Initialize()
        Set form_ = New HostCollection
        Set query_ = New HostCollection
        Set variables_ = New HostCollection
        variables_.Item("REQUEST_METHOD") = "GET"
        variables_.Item("SCRIPT_NAME") = "/exam.asp"
        variables_.Item("SERVER_NAME") = "localhost"
        variables_.Item("REMOTE_ADDR") = "127.0.0.1"
    End Sub

    Public Property Get Form()
        Set Form = form_
    End Property

    Public Property Get QueryString()
        Set QueryString = query_
    End Property

    Public Property Get ServerVariables()
        Set ServerVariables = variables_
    End Property
End Class

Class HostResponseObject
    Private output_
    Private codePage_
    Private charset_
    Private setBeforeOutput_
    Public ContentType
    Public Buffer
    Public Expires
    Public RedirectedTo

    Private Sub Class_Initialize()
        output_ = ""
        codePage_ = 0
        charset_ = ""
        setBeforeOutput_ = True
        RedirectedTo = ""
    End Sub

    Public Sub Write(text)
        If Not IsNull(text) Then output_ = output_ & CStr(text)
    End Sub

    Public Sub Redirect(address)
        RedirectedTo = address
    End Sub

    Public Sub Clear()
        output_ = ""
    End Sub

    Public Property Let CodePage(value)
        If HostVisible(output_) Then setBeforeOutput_ = False
        codePage_ = value
    End Property

    Public Property Get CodePage()
        CodePage = codePage_
    End Property

    Public Property Let Charset(value)
        If HostVisible(output_) Then setBeforeOutput_ = False
        charset_ = value
    End Property

    Public Property Get Charset()
        Charset = charset_
    End Property

    ' Not ASP: what the page wrote, and whether it set its code page and charset before it
    ' wrote anything but line breaks.
    Public Property Get Output()
        Output = output_
    End Property

    Public Property Get EncodingSetFirst()
        EncodingSetFirst = setBeforeOutput_
    End Property
End Class

' Text other than blanks and line breaks.
Function HostVisible(text)
    HostVisible = (Trim(Replace(Replace(text, vbCr, ""), vbLf, "")) <> "")
End Function

Class HostServerObject
    Public Function MapPath(path)
        Dim p
        p = Replace(path, "/", "\")
        If Left(p, 1) = "\" Then
            MapPath = HostSiteFolder() & p
        Else
            MapPath = HostSiteFolder() & "\" & p
        End If
    End Function

    Public Function HTMLEncode(text)
        Dim s
        s = CStr(text)
        s = Replace(s, "&", "&amp;")
        s = Replace(s, "<", "&lt;")
        s = Replace(s, ">", "&gt;")
        s = Replace(s, """", "&quot;")
        HTMLEncode = s
    End Function

    Public Function URLEncode(text)
        URLEncode = Replace(Replace(Replace(CStr(text), "%", "%25"), " ", "+"), "&", "%26")
    End Function

    Public Function CreateObject(progId)
        Select Case LCase(progId)
        Case "cdo.message"
            Set CreateObject = New HostCdoMessage
        Case "scripting.filesystemobject"
            Set CreateObject = New HostFileSystem
        Case Else
            Set CreateObject = HostCreate(progId)
        End Select
    End Function
End Class

Class HostSessionObject
    Private items_
    Public Timeout
    Public CodePage

    Private Sub Class_Initialize()
        Set items_ = New HostCollection
        Timeout = 20
    End Sub

    Public Default Property Get Item(key)
        Item = items_.Item(key)
    End Property

    Public Property Let Item(key, value)
        items_.Item(key) = value
    End Property

    Public Property Get Contents()
        Set Contents = items_
    End Property

    Public Property Get SessionID()
        SessionID = 1
    End Property

    Public Sub Abandon()
        Set items_ = New HostCollection
    End Sub
End Class

Class HostApplicationObject
    Private items_
    Private depth_
    Private locks_
    Private unlockErrors_

    Private Sub Class_Initialize()
        Set items_ = New HostCollection
        depth_ = 0
        locks_ = 0
        unlockErrors_ = 0
    End Sub

    Public Default Property Get Item(key)
        Item = items_.Item(key)
    End Property

    Public Property Let Item(key, value)
        items_.Item(key) = value
    End Property

    Public Property Get Contents()
        Set Contents = items_
    End Property

    Public Sub Lock()
        depth_ = depth_ + 1
        locks_ = locks_ + 1
    End Sub

    Public Sub Unlock()
        If depth_ = 0 Then
            unlockErrors_ = unlockErrors_ + 1
        Else
            depth_ = depth_ - 1
        End If
    End Sub

    ' Not ASP: for checks.
    Public Property Get IsLocked()
        IsLocked = (depth_ > 0)
    End Property

    Public Property Get LockCount()
        LockCount = locks_
    End Property

    Public Property Get Balanced()
        Balanced = (depth_ = 0 And unlockErrors_ = 0)
    End Property

    ' Not ASP: the contents to and from a file, one "key, type, value" line each (tabs
    ' between); numbers keep their type.
    Public Sub Load(path)
        Dim fs, stream, parts
        Set fs = HostCreate("Scripting.FileSystemObject")
        If Not fs.FileExists(path) Then Exit Sub
        Set stream = fs.OpenTextFile(path, 1, False, 0)
        Do While Not stream.AtEndOfStream
            parts = Split(stream.ReadLine, vbTab)
            If UBound(parts) = 2 Then
                Select Case parts(1)
                Case "Double", "Date"
                    items_.Item(parts(0)) = CDbl(parts(2))
                Case "Integer", "Long"
                    items_.Item(parts(0)) = CLng(parts(2))
                Case Else
                    items_.Item(parts(0)) = parts(2)
                End Select
            End If
        Loop
        stream.Close
    End Sub

    Public Sub Save(path)
        Dim fs, stream, keys, k, value, kind
        Set fs = HostCreate("Scripting.FileSystemObject")
        Set stream = fs.CreateTextFile(path, True, False)
        keys = items_.Keys
        For k = 0 To UBound(keys)
            value = items_.Item(keys(k))
            kind = TypeName(value)
            If kind = "Date" Then value = CDbl(value)
            stream.WriteLine keys(k) & vbTab & kind & vbTab & CStr(value)
        Next
        stream.Close
    End Sub
End Class

'------------------------------------------------------------------------------
' Files: the real FileSystemObject, with every write checked against the application lock

Class HostTextStream
    Private stream_

    Public Sub Wrap(stream)
        Set stream_ = stream
    End Sub

    Public Sub Write(text)
        HostNoteWrite
        stream_.Write text
    End Sub

    Public Sub WriteLine(text)
        HostNoteWrite
        stream_.WriteLine text
    End Sub

    Public Function ReadAll()
        If HostFailReads Then Err.Raise 70, "HostTextStream", "Permission denied"
        ReadAll = stream_.ReadAll
    End Function

    Public Function ReadLine()
        ReadLine = stream_.ReadLine
    End Function

    Public Property Get AtEndOfStream()
        AtEndOfStream = stream_.AtEndOfStream
    End Property

    Public Sub Close()
        stream_.Close
    End Sub
End Class

Sub HostNoteWrite()
    HostWrites = HostWrites + 1
    If Not Application.IsLocked Then HostUnlockedWrites = HostUnlockedWrites + 1
    If HostFailWrites Then Err.Raise 61, "HostTextStream", "Disk full"
End Sub

Class HostFileSystem
    Private fs_

    Private Sub Class_Initialize()
        Set fs_ = HostCreate("Scripting.FileSystemObject")
    End Sub

    Public Function FolderExists(path)
        FolderExists = fs_.FolderExists(path)
    End Function

    Public Function FileExists(path)
        FileExists = fs_.FileExists(path)
    End Function

    Public Sub CreateFolder(path)
        Dim number, source, description
        On Error Resume Next
        fs_.CreateFolder path
        number = Err.Number
        source = Err.Source
        description = Err.Description
        On Error GoTo 0
        If number <> 0 Then HostRefuse number, source, description
    End Sub

    Public Function BuildPath(path, name)
        BuildPath = fs_.BuildPath(path, name)
    End Function

    Public Function GetParentFolderName(path)
        GetParentFolderName = fs_.GetParentFolderName(path)
    End Function

    Public Sub DeleteFile(path)
        fs_.DeleteFile path
    End Sub

    Public Function OpenTextFile(path, mode, create, format)
        Dim s, inner, number, source, description
        On Error Resume Next
        Set inner = fs_.OpenTextFile(path, mode, create, format)
        number = Err.Number
        source = Err.Source
        description = Err.Description
        On Error GoTo 0
        If number <> 0 Then HostRefuse number, source, description
        Set s = New HostTextStream
        s.Wrap inner
        Set OpenTextFile = s
    End Function

    Public Function CreateTextFile(path, overwrite, unicode)
        Dim s, inner, number, source, description
        On Error Resume Next
        Set inner = fs_.CreateTextFile(path, overwrite, unicode)
        number = Err.Number
        source = Err.Source
        description = Err.Description
        On Error GoTo 0
        If number <> 0 Then HostRefuse number, source, description
        Set s = New HostTextStream
        s.Wrap inner
        Set CreateTextFile = s
    End Function
End Class

' A file system call failed: counts the refusal (making the marker on the first) and raises
' the same error to the page.
Sub HostRefuse(number, source, description)
    Dim fs
    HostOpenRefusals = HostOpenRefusals + 1
    If HostOpenRefusals = 1 And HostRefusalMarker <> "" Then
        Set fs = HostCreate("Scripting.FileSystemObject")
        fs.CreateTextFile(fs.BuildPath(HostSiteFolder(), HostRefusalMarker), True, False).Close
    End If
    Err.Raise number, source, description
End Sub

'------------------------------------------------------------------------------
' CDO: records the message it is asked to send, or fails as a mail server that cannot be
' reached does

Class HostCdoFields
    Private items_
    Private updates_

    Private Sub Class_Initialize()
        Set items_ = New HostCollection
        updates_ = 0
    End Sub

    Public Default Property Get Item(key)
        Item = items_.Item(key)
    End Property

    Public Property Let Item(key, value)
        items_.Item(key) = value
    End Property

    Public Sub Update()
        updates_ = updates_ + 1
    End Sub

    Public Property Get Updates()
        Updates = updates_
    End Property
End Class

Class HostCdoConfiguration
    Private fields_

    Private Sub Class_Initialize()
        Set fields_ = New HostCdoFields
    End Sub

    Public Property Get Fields()
        Set Fields = fields_
    End Property
End Class

Class HostCdoBodyPart
    Public Charset
End Class

Class HostCdoMessage
    Private configuration_
    Private fields_
    Private bodyPart_
    Public From
    Public Subject
    Public TextBody
    Public HTMLBody

    Private Sub Class_Initialize()
        Set configuration_ = New HostCdoConfiguration
        Set fields_ = New HostCdoFields
        Set bodyPart_ = New HostCdoBodyPart
    End Sub

    Public Property Get Configuration()
        Set Configuration = configuration_
    End Property

    Public Property Get Fields()
        Set Fields = fields_
    End Property

    Public Property Get BodyPart()
        Set BodyPart = bodyPart_
    End Property

    ' Not CDO: the recipient as the page set it through its fields.
    Public Property Get Recipient()
        Recipient = fields_.Item("urn:schemas:httpmail:to")
    End Property

    Public Sub Send()
        HostMailAttempts = HostMailAttempts + 1
        If HostMailFails Then
            Err.Raise -2147220973, "CDO.Message.1", "The transport failed to connect to the server."
        End If
        HostMailSent = HostMailSent + 1
        Set HostLastMail = Me
    End Sub
End Class

Dim Request, Response, Server, Session, Application
Set Request = New HostRequestObject
Set Response = New HostResponseObject
Set Server = New HostServerObject
Set Session = New HostSessionObject
Set Application = New HostApplicationObject

'------------------------------------------------------------------------------
' What cases use

' A GET request with the query string's pairs (no %-decoding: cases pass plain text).
Sub HostGet(query)
    Dim pairs, k, parts
    Request.ServerVariables.Item("REQUEST_METHOD") = "GET"
    Request.ServerVariables.Item("QUERY_STRING") = query
    If query = "" Then Exit Sub
    pairs = Split(query, "&")
    For k = 0 To UBound(pairs)
        parts = Split(pairs(k), "=")
        If UBound(parts) >= 1 Then
            Request.QueryString.Item(parts(0)) = parts(1)
        Else
            Request.QueryString.Item(parts(0)) = ""
        End If
    Next
End Sub

Sub HostPost()
    Request.ServerVariables.Item("REQUEST_METHOD") = "POST"
End Sub

Sub HostField(name, value)
    Request.Form.Item(name) = value
End Sub

Function HostShows(text)
    HostShows = (InStr(1, Response.Output, text, 0) > 0)
End Function

Function HostTimesShown(text)
    Dim pos, n
    n = 0
    pos = InStr(1, Response.Output, text, 0)
    Do While pos > 0
        n = n + 1
        pos = InStr(pos + Len(text), Response.Output, text, 0)
    Loop
    HostTimesShown = n
End Function

Sub HostCheck(label, condition)
    If condition Then
        HostPassed = HostPassed + 1
    Else
        HostFailed = HostFailed + 1
        WScript.Echo "FAIL: " & label
    End If
End Sub

' Continues the Application contents of the worker's earlier runs; HostFinish keeps them
' for its later ones.
Sub HostUseWorker(name)
    HostWorker = name
    Application.Load HostWorkerFile()
End Sub

Function HostWorkerFile()
    Dim fs
    Set fs = HostCreate("Scripting.FileSystemObject")
    HostWorkerFile = fs.BuildPath(HostSiteFolder(), "application_" & HostWorker & ".txt")
End Function

' For runs started side by side: tells the test that this one is ready (a file "ready_" +
' tag) and waits until the test lets them all go together (a file "go").
Sub HostAwaitStart(tag)
    Dim fs, folder, waited
    Set fs = HostCreate("Scripting.FileSystemObject")
    folder = HostSiteFolder()
    fs.CreateTextFile(fs.BuildPath(folder, "ready_" & tag), True, False).Close
    waited = Timer
    Do While Not fs.FileExists(fs.BuildPath(folder, "go"))
        If HostSince(waited) > 120 Then
            HostCheck "let go within two minutes", False
            Exit Sub
        End If
        HostPause 0.005
    Loop
End Sub

' A busy wait: Wine's cscript has no WScript.Sleep.
Sub HostPause(seconds)
    Dim start
    start = Timer
    Do While HostSince(start) < seconds
    Loop
End Sub

' Seconds since a value of Timer, which starts again from 0 at midnight.
Function HostSince(start)
    HostSince = Timer - start
    If HostSince < 0 Then HostSince = HostSince + 86400
End Function

' Keeps what the page wrote beside the run file (as <run file>.html), keeps the worker's
' Application contents, and prints the refused opens and the closing line.
Sub HostFinish()
    Dim fs, stream
    Set fs = HostCreate("Scripting.FileSystemObject")
    Set stream = fs.CreateTextFile(fs.BuildPath(HostSiteFolder(), _
        fs.GetBaseName(WScript.ScriptName) & ".html"), True, True)
    stream.Write Response.Output
    stream.Close
    If HostWorker <> "" Then Application.Save HostWorkerFile()
    WScript.Echo "refused opens: " & HostOpenRefusals
    WScript.Echo HostPassed & " passed, " & HostFailed & " failed"
End Sub
